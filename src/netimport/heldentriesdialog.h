#pragma once

#include "ledger/categorylist.h"
#include "ledger/monthfile.h"
#include "netimport/heldentries.h"

#include <QDialog>

#include <filesystem>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace platform {
class Prompts;
}

namespace netimport {

// 保留データ: the entries from the service that could not be written as they stood, with why.
// The user picks rows, then what becomes of them (kept, written as they are, or written with
// one of the list's 費目, optionally remembered for that 費目 text), and 決定 writes them.
class HeldEntriesDialog : public QDialog {
    Q_OBJECT
public:
    HeldEntriesDialog(const ledger::MonthStore& store, const ledger::CategoryList& categories,
                      std::filesystem::path replyFile, platform::Prompts& prompts,
                      QWidget* parent = nullptr);

    // Reads the held entries and shows them; false (after saying why) when they cannot be read.
    bool Fill();
    int written() const { return written_; }

private:
    void Apply();

    const ledger::MonthStore& store_;
    const ledger::CategoryList& categories_;
    std::filesystem::path replyFile_;
    platform::Prompts& prompts_;
    std::vector<HeldEntry> held_;
    int written_ = 0;

    QLabel* caption_;
    QTableWidget* table_;  // heldgrid
    QComboBox* action_;    // heldaction
    QCheckBox* remember_;  // heldremember
    QPushButton* apply_;   // heldapply: 決定
    QPushButton* close_;   // heldclose: 閉じる
};

// The command: shows the held entries and lets the user decide on them. Returns how many
// were written into the book.
int ReviewHeldEntries(QWidget& window, const ledger::MonthStore& store,
                      const ledger::CategoryList& categories,
                      const std::filesystem::path& replyFile, platform::Prompts& prompts);

}  // namespace netimport
