#pragma once

#include "ledger/amount.h"
#include "ledger/date.h"
#include "ledger/monthfile.h"

#include <string>

namespace accounts {

// What counting an account's real balance asks of the book: the difference from the book's
// balance, and the entry that books it (an expense 使途不明金 for money missing, an income
// 雑収入 for a surplus).
struct Reconciliation {
    ledger::Amount difference;  // real less the book's
    std::string category;       // CP932
    bool income = false;
};

Reconciliation ReconcileAgainst(ledger::Amount bookBalance, ledger::Amount real);

// Appends the entry that books the difference to `day`, in account `account`. Throws
// ledger::FileError; the month file is then as it was.
void BookDifference(const ledger::MonthStore& store, const ledger::Date& day, int account,
                    const Reconciliation& reconciliation);

}  // namespace accounts
