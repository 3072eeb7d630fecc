#pragma once

#include "ledger/accounts.h"
#include "ledger/amount.h"
#include "ledger/date.h"
#include "ledger/monthfile.h"

namespace accounts {

// What the user decided for one card bill.
struct BillDecision {
    int cardId = 0;
    ledger::Date closing;
    ledger::Date due;
    ledger::Amount amount;
    int payingId = 0;
    ledger::CardBill::Outcome outcome = ledger::CardBill::Outcome::Paid;
};

// Writes a paid bill as a transfer on its due day from the paying account to the card (摘要
// "カード請求"), and records every decision in `accounts`. Throws ledger::FileError when a
// month file cannot be written; the bills before it stay written and recorded.
void ApplyBillDecisions(const ledger::MonthStore& store, ledger::AccountBook& accounts,
                        const std::vector<BillDecision>& decisions);

// The account a card's bill is paid from: its own paying account, else the first open
// account that is not a card.
int PayingAccountOf(const ledger::AccountBook& accounts, const ledger::Account& card);

}  // namespace accounts
