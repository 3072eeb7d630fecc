#pragma once

#include "ledger/accountbalances.h"
#include "ledger/accounts.h"
#include "ledger/amount.h"
#include "ledger/categorylist.h"
#include "ledger/date.h"
#include "ledger/monthfile.h"

#include <vector>

namespace reports {

// One statement of a credit card: the purchases from `first` to `closing` (its 締め日) are
// paid on `due` (its 支払日).
struct CardStatement {
    ledger::Date first;
    ledger::Date closing;
    ledger::Date due;
};

// The statement that closes in the calendar month of `month` (its day is ignored). A closing
// or payment day past the month's end (or 0, 月末) is the month's last day.
CardStatement StatementClosingIn(const ledger::Account& card, const ledger::Date& month);

// A statement with what it asks: the card's purchases less its refunds over the period
// (transfers, the bills paid, are not purchases).
struct CardBillDue {
    CardStatement statement;
    ledger::Amount amount;
    // What the book records of it: nothing yet, paid or skipped.
    const ledger::CardBill* recorded = nullptr;
};

// The statements of `card` that closed in the twelve months up to `today`, oldest first, each
// with its amount (statements before the card's opening date are left out). Throws
// ledger::FileError when a month file cannot be read.
std::vector<CardBillDue> CardBills(const ledger::MonthStore& store,
                                   const ledger::CategoryList& categories,
                                   const ledger::AccountBook& accounts,
                                   ledger::AccountBalances& balances, const ledger::Account& card,
                                   const ledger::Date& today);

// The bills of every open card that are due by `today`, ask for something, and the book has
// not recorded as paid or skipped: what the program proposes to pay.
std::vector<std::pair<int, CardBillDue>> BillsToPay(const ledger::MonthStore& store,
                                                    const ledger::CategoryList& categories,
                                                    const ledger::AccountBook& accounts,
                                                    ledger::AccountBalances& balances,
                                                    const ledger::Date& today);

}  // namespace reports
