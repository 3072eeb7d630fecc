#pragma once

#include "ledger/amount.h"
#include "ledger/categorylist.h"
#include "ledger/cp932.h"
#include "ledger/monthfile.h"

#include "support/categories.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// An amount as the month files write it.
inline ledger::Amount A(const char* text) {
    return ledger::AmountOrZero(text);
}

// A book of month files the test writes, for the tallies the reports read: 食費 and 住居
// (expenses), 給料 (income) and Coffee (an expense with a Latin name).
class ReportTallyTest : public testing::Test {
protected:
    TempDir dir;
    ledger::MonthStore store{dir.path()};
    ledger::CategoryList categories =
        CategoriesOf({{"食費"}, {"住居"}, {"給料", true}, {"Coffee"}});

    void Month(const char* yyyymm, const std::vector<std::string>& utf8Lines) {
        std::string bytes;
        for (const std::string& line : utf8Lines)
            bytes += ledger::ToCp932(line) + "\r\n";
        WriteBytes(dir / (std::string(yyyymm) + ".csv"), bytes);
    }
};

}  // namespace testsupport
