/*
 * Helpers for a new book's setup: the closing day derived from a payday, and the three expense
 * categories offered budget fields.
 */
#include "firststart/firststartchoices.h"

#include "ledger/cp932.h"

#include <algorithm>

namespace firststart {

ledger::ClosingDay ClosingBeforePayday(int payday) {
    ledger::ClosingDay closing;
    // A payday of 25 gives 24, a payday of 1 gives 0 (month end), and a payday of 31 gives 30,
    // capped to 28.
    closing.day = payday <= 1 ? 0 : std::min(payday - 1, 28);
    return closing;
}

std::vector<int> BudgetCategories(const ledger::CategoryList& categories) {
    std::vector<int> chosen;
    for (const char* name : {"住居費", "食費", "水道光熱費", "通信費", "日用品", "交通費"}) {
        const int k = categories.ExactIndex(ledger::ToCp932(name));
        // Keeps up to three of the preferred names, in order, skipping any the list lacks or marks
        // as income.
        if (k >= 0 && !categories.IsIncome(k) && chosen.size() < 3)
            chosen.push_back(k);
    }
    // Tops the list up with the first expenses not already chosen.
    for (int k = 0; k < categories.size() && chosen.size() < 3; ++k) {
        if (!categories.IsIncome(k) && std::find(chosen.begin(), chosen.end(), k) == chosen.end())
            chosen.push_back(k);
    }
    return chosen;
}

}  // namespace firststart
