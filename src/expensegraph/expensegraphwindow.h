#pragma once

// The toolkit's headers first: moc reads the standard headers the ledger's pull in only
// after them.
#include <QDialog>

#include "book/book.h"
#include "ledger/date.h"
#include "reports/expensesummary.h"
#include "skin/chartcolors.h"
#include "skin/iconset.h"

#include <functional>
#include <optional>

class QLabel;
class QTableWidget;
class QToolButton;
class QPushButton;

namespace platform {
class Prompts;
}
namespace skin {
struct SkinImages;
}

namespace expensegraph {

// Writes the budgets as budget.dat and makes them the book's; what failed, in the user's words.
using SaveBudgets = std::function<std::optional<QString>(const ledger::BudgetBook&)>;

// 1ヶ月の支出グラフ: every expense category's total over one accounting month as a table and
// a pie, with the month's income, expense and balance, and each category's budget and what
// is left of it; 前月 and 翌月 step the month. A right click on a row (or B, or この月の予算)
// sets a category's own budget for the month shown.
class ExpenseGraphWindow : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kTitle = "Label1";
    static constexpr const char* kPie = "Image2";
    static constexpr const char* kTable = "grid";
    static constexpr const char* kTotalExpense = "Label3";
    static constexpr const char* kTotalIncome = "Label4";
    static constexpr const char* kBalance = "Label5";
    static constexpr const char* kIncomeCaption = "Label6";
    static constexpr const char* kExpenseCaption = "Label7";
    static constexpr const char* kBalanceCaption = "Label8";
    static constexpr const char* kPreviousMonth = "SpeedButton5";
    static constexpr const char* kNextMonth = "SpeedButton4";
    static constexpr const char* kCloseButton = "SpeedButton1";
    static constexpr const char* kBudgetTotals = "budgetsum";
    static constexpr const char* kMonthBudget = "monthBudget";

    ExpenseGraphWindow(const skin::SkinImages& skin, platform::Prompts& prompts,
                       QWidget* parent = nullptr);

    // Shows the accounting month of `pageDate` until the user closes the window. The caller
    // saves the page first. The window keeps what it reads (the book's month files,
    // categories, closing day and budgets, the icons and colours it draws with); a month's
    // budget set here is written through `save`.
    void Run(book::Reading book, skin::IconSet icons, const skin::ChartColors& colors,
             const ledger::Date& pageDate, SaveBudgets save);
    // The summary shown.
    const reports::ExpenseSummary& summary() const { return summary_; }

    // The accounting month of `date`: sums the month files and fills the window.
    void ShowMonthOf(const ledger::Date& date);

private:
    void ShowPreviousMonth();  // 前月
    void ShowNextMonth();      // 翌月
    void FillSummaryTable();
    void DrawPie();
    // Asks this month's budget of the category on table row `row` and saves it.
    void SetMonthBudget(int row);
    int MonthKey() const;  // the month shown, as budget.dat names it

    platform::Prompts& prompts_;
    // The controls; their designer names are their object names (the constructor's table).
    QLabel* title_;               // Label1: the span; dragging it moves the window
    QLabel* pie_;                 // Image2
    QTableWidget* table_;         // grid: 費目, 構成比(%), 金額
    QLabel* totalExpense_;        // Label3
    QLabel* totalIncome_;         // Label4
    QLabel* balance_;             // Label5
    QLabel* incomeCaption_;       // Label6: "m月度総収入："
    QLabel* expenseCaption_;      // Label7: "m月度総支出："
    QLabel* balanceCaption_;      // Label8: "m月度収支："
    QToolButton* previousMonth_;  // SpeedButton5
    QToolButton* nextMonth_;      // SpeedButton4
    QPushButton* closeButton_;    // SpeedButton1: 閉じる
    QLabel* budgetTotals_;        // budgetsum: 予算合計 and 残り合計
    QPushButton* monthBudget_;    // monthBudget: この月の予算

    std::optional<book::Reading> book_;
    skin::IconSet icons_;
    skin::ChartColors colors_{};
    SaveBudgets save_;
    reports::ExpenseSummary summary_;
    ledger::Date baseDate_;
};

}  // namespace expensegraph
