#pragma once

#include "ledger/categorylist.h"
#include "ledger/monthfile.h"
#include "netimport/heldentries.h"

#include <QDialog>

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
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

// Adds a category of that name (CP932) and kind to the book's list and reads the list again;
// the reason, with the path, when it could not.
using AddCategory = std::function<std::optional<QString>(const std::string& name, bool income)>;

// 保留データ: the entries from the service that could not be written as they stood, with why.
// The user picks rows, then what becomes of them (kept, written as they are, written with
// their 費目 added to the list, or written with one of the list's 費目, optionally remembered
// for that 費目 text), and 決定 writes them.
class HeldEntriesDialog : public QDialog {
    Q_OBJECT
public:
    HeldEntriesDialog(const ledger::MonthStore& store, const ledger::CategoryList& categories,
                      std::filesystem::path replyFile, AddCategory addCategory,
                      platform::Prompts& prompts, QWidget* parent = nullptr);

    // Reads the held entries and shows them; false (after saying why) when they cannot be read.
    bool Fill();
    int written() const { return written_; }

private:
    void Apply();
    // The decisions for the chosen rows when their 費目 is to be added to the list: the 費目
    // not listed yet are added first. Empty (after saying why) when nothing can be written.
    std::vector<HeldDecision> AddTheirCategories(const std::set<int>& rows, bool income);

    const ledger::MonthStore& store_;
    const ledger::CategoryList& categories_;
    std::filesystem::path replyFile_;
    AddCategory addCategory_;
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
                      const std::filesystem::path& replyFile, AddCategory addCategory,
                      platform::Prompts& prompts);

}  // namespace netimport
