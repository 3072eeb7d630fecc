/*
 * Connects the day page's rows to the book held in WindowState. LoadDay and SaveDay move a day's
 * entries between the month file and the DayModel. DaySum, DayTotalText, MonthTotalText,
 * RemainingBudget and AccountBalancesText derive the figures shown around the grid, with the day's
 * figures honouring state_.expenseOnly. IconFor and the RefreshRowIcon pair map each row's
 * category bytes to an icon position in the model; they must run after every Reset, because Reset
 * clears the icons.
 */
#include "daypage.h"

#include "ledger/accountingmonth.h"
#include "ledger/numberformat.h"
#include "platform/textcodec.h"
#include "reports/monthbudget.h"

#include <QStringList>

#include <filesystem>
#include <map>
#include <system_error>

namespace mainwindow {

DayPage::DayPage(WindowState& state, DayModel& model) : state_(state), model_(model) {}

void DayPage::LoadDay(const ledger::Date& date) {
    std::error_code ec;
    // exists() with an error_code returns false when the path cannot be checked, so a missing or
    // unreachable month file gives one empty row, and the store is not asked to read it.
    if (!std::filesystem::exists(state_.book.store.MonthFilePath(date), ec)) {
        model_.Reset({});
        return;
    }
    // Reset drops every row's icon, so the icons are set again straight after the rows are
    // replaced.
    model_.Reset(state_.book.store.LoadDayEntries(date));
    RefreshRowIcons();
}

void DayPage::SaveDay(const ledger::Date& date) {
    state_.book.store.SaveDayEntries(date, model_.Entries());
}

// firstRow and lastRow are both included. Each amount is read with AmountOrZero and gets its sign
// from BalanceChange, following the rule in the header. For example, an expense of 500 and an
// income of 1000 sum to 500, or to -500 when expense-only.
ledger::Amount DayPage::DaySum(int column, int firstRow, int lastRow) const {
    ledger::Amount total;
    for (int row = firstRow; row <= lastRow; ++row) {
        int index = state_.book.categories.CategoryIndex(model_.Bytes(row, DayModel::kCategory));
        if (index < 0)
            continue;
        total += ledger::BalanceChange(ledger::AmountOrZero(model_.Bytes(row, column)),
                                       state_.book.categories.IsIncome(index), state_.expenseOnly);
    }
    return total;
}

QString DayPage::DayTotalText() const {
    // The model always keeps at least one row, so the range 0 to rowCount()-1 is never empty.
    ledger::Amount total = DaySum(DayModel::kAmount, 0, model_.rowCount() - 1);
    QString caption =
        state_.expenseOnly ? QStringLiteral("今日の支出 ") : QStringLiteral("今日の収支 ");
    return caption + platform::FromUtf8(ledger::FormatBalance(total));
}

QString DayPage::MonthTotalText(const ledger::Date& date) const {
    ledger::AccountingMonth span = ledger::AccountingMonthOf(date, state_.book.settings.closing);
    // With no file anywhere in the span the month has nothing to sum. A closing day makes the
    // span reach into the previous or next calendar month, whose file counts as much as the
    // page's own. (The yen sign shows where the fixed text says "\0".)
    std::error_code ec;
    if (!std::filesystem::exists(state_.book.store.MonthFilePath(span.first), ec) &&
        !std::filesystem::exists(state_.book.store.MonthFilePath(span.last), ec)) {
        return QStringLiteral("今月の収支 ¥0");
    }
    ledger::Amount total = state_.book.store.SumPeriod(span.first, span.last, 3, state_.expenseOnly,
                                                       state_.book.categories);
    QString caption =
        state_.expenseOnly ? QStringLiteral("今月の総支出 ") : QStringLiteral("今月の収支 ");
    return caption + platform::FromUtf8(ledger::FormatBalance(total));
}

std::optional<ledger::Amount> DayPage::RemainingBudget(const ledger::Date& date) const {
    // Without budgets nothing more is read.
    if (state_.book.budgets.Empty())
        return std::nullopt;
    const reports::MonthBudget month =
        reports::BudgetOfMonthOf(state_.book.store, state_.book.budgets, state_.book.categories,
                                 state_.book.settings.closing, date);
    // any is false when no expense category has a budget in that month, which the header maps to
    // nullopt.
    if (!month.any)
        return std::nullopt;
    return month.totalRemaining;
}

QString DayPage::AccountBalancesText(const ledger::Date& date) const {
    const ledger::AccountBook& accounts = state_.book.accounts;
    // A book with only one account returns an empty string before any balance is computed.
    if (!accounts.Active())
        return {};
    const std::map<int, ledger::Amount> balances =
        state_.balances.At(state_.book.store, state_.book.categories, accounts, date);
    QStringList parts;
    // Parts follow the book's account order, closed accounts are left out, and the parts are
    // joined with a full-width space.
    for (const ledger::Account& account : accounts.Accounts()) {
        if (account.closed)
            continue;
        parts << platform::FromCp932(account.name) + QLatin1Char(' ') +
                     platform::FromUtf8(ledger::FormatBalance(balances.at(account.id)));
    }
    return parts.join(QStringLiteral("　"));
}

QString DayPage::DateText(const ledger::Date& date) {
    return platform::FromUtf8(ledger::FormatPageDate(date));
}

// The result has three outcomes: nullopt for an unknown category name, -1 for a known category
// without an icon, and otherwise the category's own position.
std::optional<int> DayPage::IconFor(const std::string& category) const {
    int position = state_.book.categories.CategoryIndex(category);
    if (position < 0)
        return std::nullopt;
    return state_.icons.HasIcon(position) ? position : -1;
}

void DayPage::RefreshRowIcons() {
    for (int row = 0; row < model_.rowCount(); ++row)
        RefreshRowIcon(row);
}

void DayPage::RefreshRowIcon(int row) {
    // With nullopt the row keeps whatever icon it had, so a typo in a category does not clear the
    // icon.
    if (std::optional<int> icon = IconFor(model_.Bytes(row, DayModel::kCategory))) {
        model_.SetIconPosition(row, *icon);
    }
}

}  // namespace mainwindow
