#pragma once

#include "ledger/accountbalances.h"
#include "ledger/accounts.h"
#include "ledger/amount.h"
#include "ledger/categorylist.h"
#include "ledger/date.h"
#include "ledger/monthfile.h"
#include "reports/yeartable.h"

#include <string>
#include <vector>

namespace reports {

// One line of an account's register: an entry or a transfer that moved the account.
struct RegisterLine {
    EntryPlace place;  // its day and its row on the day page
    std::string category;
    std::string description;
    std::string memo;
    ledger::Amount change;   // what it added to the account (negative: what it took)
    ledger::Amount balance;  // the account's balance after it
    // For a transfer: the other account of it.
    int otherAccount = 0;
};

struct Register {
    ledger::Amount opening;  // the balance at the end of the day before `first`
    std::vector<RegisterLine> lines;
};

// The entries and transfers of account `id` from `first` to `last` in date order (a day's in
// page order), each with the running balance. Throws ledger::FileError when a month file
// cannot be read.
Register AccountRegister(const ledger::MonthStore& store, const ledger::CategoryList& categories,
                         const ledger::AccountBook& accounts, ledger::AccountBalances& balances,
                         int id, const ledger::Date& first, const ledger::Date& last);

}  // namespace reports
