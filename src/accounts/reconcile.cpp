/*
 * Compares an account's counted balance with the book's balance, then appends one entry to a day
 * that books the gap as an income or an expense in that account.
 */
#include "accounts/reconcile.h"

#include "ledger/accounts.h"
#include "ledger/cp932.h"
#include "ledger/numberformat.h"

namespace accounts {

Reconciliation ReconcileAgainst(ledger::Amount bookBalance, ledger::Amount real) {
    Reconciliation r;
    r.difference = real - bookBalance;
    // A zero difference is not negative, so it counts as income.
    r.income = !r.difference.IsNegative();
    r.category = ledger::ToCp932(r.income ? "雑収入" : "使途不明金");
    return r;
}

void BookDifference(const ledger::MonthStore& store, const ledger::Date& day, int account,
                    const Reconciliation& reconciliation) {
    std::vector<ledger::DayEntry> entries = store.LoadDayEntries(day);
    ledger::DayEntry entry;
    entry.cells = {reconciliation.category, ledger::ToCp932("残高確認"),
                   ledger::FormatNumber(reconciliation.difference.Abs(), "0.####"), ""};
    // Both account slots name the same account, because the money enters or leaves that one
    // account.
    ledger::SetAccounts(entry.more, entry.cells[0], {account, account});
    entries.push_back(std::move(entry));
    store.SaveDayEntries(day, entries);
}

}  // namespace accounts
