#pragma once

#include "ledger/categorylist.h"
#include "ledger/cp932.h"
#include "ledger/gridcellfile.h"

#include <initializer_list>

namespace testsupport {

// One category of a list made for a test: its name (UTF-8) and whether it is an income.
struct CategorySpec {
    const char* utf8Name;
    bool income = false;
};

// A category list of these categories, in this order.
inline ledger::CategoryList CategoriesOf(std::initializer_list<CategorySpec> list) {
    ledger::GridTable t(2, static_cast<int>(list.size()) + 1);
    int row = 1;
    for (const CategorySpec& c : list) {
        t.SetCell(1, row, ledger::ToCp932(c.utf8Name));
        if (c.income)
            t.SetCell(0, row, ledger::ToCp932("収入"));
        ++row;
    }
    return ledger::CategoryList::FromTable(t);
}

// A small category list: 食費 an expense, 給料 an income.
inline ledger::CategoryList FoodAndSalary() {
    return CategoriesOf({{"食費"}, {"給料", true}});
}

}  // namespace testsupport
