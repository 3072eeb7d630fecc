#pragma once

#include "ledger/accountingmonth.h"
#include "ledger/categorylist.h"

#include <map>
#include <string>
#include <vector>

namespace firststart {

// What a household decides once, on a new book. Everything can be changed later in its own
// window; the defaults are what Escape keeps.
struct Choices {
    ledger::ClosingDay closing;      // the calendar month by default
    bool standardCategories = true;  // false: the category editor opens next
    // Monthly budgets by category name (CP932), as typed amounts ("30000"); none by default.
    std::map<std::string, std::string> budgets;
    std::string backupFolder;  // UTF-8; empty: none chosen
};

// The closing day "the day before payday": a salary paid on the 25th closes the month on the
// 24th. A payday on the 1st closes on the month's end (0); one after the 29th on the 28th,
// the last day every month has.
ledger::ClosingDay ClosingBeforePayday(int payday);

// The three expense categories a new household most often budgets, in that order, among
// those the list has (住居費, 食費, 水道光熱費 ...); the list's first expenses when it has
// fewer of them. Positions in the list.
std::vector<int> BudgetCategories(const ledger::CategoryList& categories);

}  // namespace firststart
