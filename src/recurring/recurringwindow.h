#pragma once

// The toolkit's headers first: moc reads the standard headers the ledger's pull in only
// after them.
#include <QDialog>
#include <QString>

#include "ledger/categorylist.h"
#include "ledger/recurring.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace platform {
class DateField;
class Prompts;
}  // namespace platform

namespace recurring {

// Writes the templates as recurring.dat (the one save path); what failed, in the user's words.
using SaveRecurring = std::function<std::optional<QString>(const ledger::RecurringBook&)>;

// 定期入力: the recurring entries, one row each with its next date, and the fields of the
// current one beside the list: 費目, 摘要, 金額, メモ, the rule picked from a list with its
// number or weekday, the first and last dates and what a date on a weekend becomes.
// 追加 (Ctrl+N) adds one, 削除 (Ctrl+D) deletes the current one; Escape asks before it drops
// changes.
class RecurringWindow : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kList = "recurringgrid";
    static constexpr const char* kCategory = "category";
    static constexpr const char* kDescription = "description";
    static constexpr const char* kAmount = "amount";
    static constexpr const char* kMemo = "memo";
    static constexpr const char* kRule = "rule";
    static constexpr const char* kNumber = "number";
    static constexpr const char* kWeekday = "weekday";
    static constexpr const char* kFirst = "firstDate";
    static constexpr const char* kHasLast = "hasLastDate";
    static constexpr const char* kLast = "lastDate";
    static constexpr const char* kShift = "weekendShift";
    static constexpr const char* kNote = "recurringnote";
    static constexpr const char* kAddButton = "addButton";
    static constexpr const char* kDeleteButton = "deleteButton";
    static constexpr const char* kSaveButton = "SpeedButton1";
    static constexpr const char* kCancelButton = "SpeedButton2";

    explicit RecurringWindow(platform::Prompts& prompts, QWidget* parent = nullptr);

    // Shows the templates until the user closes the window; 保存して閉じる writes them through
    // `save` (a failure keeps the window open with its edits).
    void Edit(const ledger::RecurringBook& book, const ledger::CategoryList& categories,
              const ledger::Date& today, SaveRecurring save);

protected:
    void reject() override;

private:
    void AddTemplate();
    void DeleteTemplate();
    void ShowTemplate(int row);  // the fields of the current template
    void FieldsChanged();        // into the current template
    void FillRow(int row);
    void ShowRuleFields();
    void SaveAndClose();
    // Asks, for each template whose first date now lies further back, whether the
    // occurrences from there to yesterday should be offered for entry.
    void OfferPastOccurrences();
    void CloseByEscape();
    // Refuses an amount that is no number, with a note; false when refused.
    bool AmountAccepted();

    QTableWidget* list_;          // recurringgrid
    QComboBox* category_;         // category
    QLineEdit* description_;      // description
    QLineEdit* amount_;           // amount
    QLineEdit* memo_;             // memo
    QComboBox* rule_;             // rule
    QSpinBox* number_;            // number: the day of the month, or the months between
    QComboBox* weekday_;          // weekday
    platform::DateField* first_;  // firstDate
    QCheckBox* hasLast_;          // hasLastDate
    platform::DateField* last_;   // lastDate
    QComboBox* shift_;            // weekendShift
    QLabel* note_;                // recurringnote
    QPushButton* addButton_;      // addButton: 追加
    QPushButton* deleteButton_;   // deleteButton: 削除
    QPushButton* saveButton_;     // SpeedButton1: 保存して閉じる
    QPushButton* cancelButton_;   // SpeedButton2: キャンセル

    platform::Prompts& prompts_;
    ledger::RecurringBook book_;
    ledger::CategoryList categories_;
    ledger::Date today_;
    // Each template's first date when the window opened (today for one added since): a
    // first date moved before it may leave occurrences that were never entered.
    std::vector<ledger::Date> firstAtOpen_;
    SaveRecurring save_;
    bool filling_ = false;
    bool edited_ = false;
    bool closing_ = false;
};

}  // namespace recurring
