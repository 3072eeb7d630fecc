/*
 * Books the user's card bill decisions: a paid bill is appended as a transfer to the entries of
 * its due day, and every decision is then recorded in the account book. PayingAccountOf picks
 * which account a bill is paid from, falling back when the card has no usable paying account.
 */
#include "accounts/cardpayment.h"

#include "ledger/cp932.h"
#include "ledger/numberformat.h"

namespace accounts {

void ApplyBillDecisions(const ledger::MonthStore& store, ledger::AccountBook& accounts,
                        const std::vector<BillDecision>& decisions) {
    for (const BillDecision& d : decisions) {
        if (d.outcome == ledger::CardBill::Outcome::Paid) {
            // The day's existing entries are loaded and the new one is added after them, so the
            // bill becomes that day's last entry.
            std::vector<ledger::DayEntry> entries = store.LoadDayEntries(d.due);
            ledger::DayEntry entry;
            entry.cells = {ledger::TransferCategory(), ledger::ToCp932("カード請求"),
                           ledger::FormatNumber(d.amount, "0.####"), ""};
            ledger::SetAccounts(entry.more, entry.cells[0], {d.payingId, d.cardId});
            entries.push_back(std::move(entry));
            store.SaveDayEntries(d.due, entries);
        }
        // Runs after the save, so a decision whose month file could not be written is not recorded
        // as decided.
        accounts.SetBill({d.cardId, d.closing, d.outcome});
    }
}

int PayingAccountOf(const ledger::AccountBook& accounts, const ledger::Account& card) {
    // The card's own paying account is taken whenever it exists and is not itself a card; whether
    // it is closed is not checked here.
    if (const ledger::Account* paying = accounts.Find(card.payingId);
        paying != nullptr && !paying->IsCard())
        return paying->id;
    for (const ledger::Account& a : accounts.Accounts()) {
        if (!a.IsCard() && !a.closed)
            return a.id;
    }
    // Reached when every account is a card or closed.
    return ledger::AccountBook::kFirstId;
}

}  // namespace accounts
