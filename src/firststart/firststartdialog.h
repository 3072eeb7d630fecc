#pragma once

#include <QDialog>
#include <QString>

#include "firststart/firststartchoices.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace platform {
class Prompts;
}

namespace firststart {

// はじめの設定: on a new book, one short window asks what a household decides once: the
// closing day (the day before payday offered), whether to start from the standard categories,
// the monthly budget of three main expense categories (may be left empty), and where backups
// go. Enter starts with what is shown; Escape starts with the defaults.
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kClosingKind = "closingkind";
    static constexpr const char* kPayday = "payday";
    static constexpr const char* kClosingDay = "closingday";
    static constexpr const char* kStandard = "standardcategories";
    static constexpr const char* kBudget[3] = {"budget1", "budget2", "budget3"};
    static constexpr const char* kBackupFolder = "backupfolder";
    static constexpr const char* kStart = "startbutton";

    explicit FirstStartDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Shows the window until it is left; the choices (the defaults after Escape).
    Choices Run(const ledger::CategoryList& categories, const QString& backupFolder);

private:
    void ChooseFolder();
    void Refresh();  // the pay day and closing day fields follow the kind of closing
    // The choices as the fields hold them; nullopt (the user told) when a budget is no amount.
    std::optional<Choices> Read();

    QComboBox* closingKind_;
    QLabel* paydayLabel_;
    QSpinBox* payday_;
    QSpinBox* closingDay_;
    QCheckBox* standard_;
    std::array<QLabel*, 3> budgetLabels_{};
    std::array<QLineEdit*, 3> budgets_{};
    QLineEdit* backupFolder_;
    platform::Prompts& prompts_;
    std::vector<int> budgetCategories_;
    const ledger::CategoryList* categories_ = nullptr;
    std::optional<Choices> chosen_;
};

}  // namespace firststart
