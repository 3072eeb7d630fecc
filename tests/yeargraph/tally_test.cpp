#include "ledger/cp932.h"
#include "ledger/gridcellfile.h"
#include "ledger/numberformat.h"
#include "reports/expensesummary.h"
#include "reports/monthtally.h"

#include "support/reportbook.h"

#include <gtest/gtest.h>

using ledger::Amount;
using ledger::ToCp932;
using testsupport::A;
using testsupport::ReportTallyTest;

namespace {

// Closing day 25, page date 26 March: 26 March to 25 April from both files; lines outside
// the span, of unknown categories or of another letter case count nowhere; decimals round.
TEST_F(ReportTallyTest, SummaryOfAClosingDayMonthAcrossTwoFiles) {
    Month("202403", {"20240325,食費,,9999,", "20240326,食費,,100,", "20240331,給料,,5000,",
                     "20240330,住居,,0.126,", "20240330,coffee,,7,", "20240330,消えた,,8,"});
    Month("202404", {"20240425,食費,,20.5,", "20240426,食費,,9999,", "x,食費,,9999,",
                     "20240401,Coffee,,100,"});
    const reports::ExpenseSummary s =
        reports::BuildExpenseSummary(store, categories, {25, true}, {2024, 3, 26});
    EXPECT_EQ(s.first, (ledger::Date{2024, 3, 26}));
    EXPECT_EQ(s.last, (ledger::Date{2024, 4, 25}));
    ASSERT_EQ(s.entries.size(), 3u);  // every expense category, the income apart
    EXPECT_EQ(s.entries[0].name, ToCp932("住居"));
    EXPECT_EQ(s.entries[0].total, A("0.13"));
    // Ascending: Coffee (100) before 食費 (120.5), although 食費 comes first in the list.
    EXPECT_EQ(s.entries[1].name, "Coffee");
    EXPECT_EQ(s.entries[1].total, A("100"));
    EXPECT_EQ(s.entries[2].name, ToCp932("食費"));
    EXPECT_EQ(s.entries[2].total, A("120.5"));
    EXPECT_EQ(s.income, A("5000"));
    EXPECT_EQ(s.TotalExpense(), A("220.63"));
}

TEST_F(ReportTallyTest, SummaryWithoutLinesListsEveryExpenseCategoryAtZero) {
    const reports::ExpenseSummary s =
        reports::BuildExpenseSummary(store, categories, {0, true}, {2024, 2, 10});
    EXPECT_EQ(s.first, (ledger::Date{2024, 2, 1}));
    EXPECT_EQ(s.last, (ledger::Date{2024, 2, 29}));
    ASSERT_EQ(s.entries.size(), 3u);
    EXPECT_EQ(s.entries[0].name, ToCp932("食費"));  // all 0: list order
    EXPECT_EQ(s.entries[2].name, "Coffee");
    EXPECT_EQ(s.TotalExpense(), Amount());
}

// The year's tally: a closing day reaches into the neighbouring years' files.
TEST_F(ReportTallyTest, TallyCrossesTheYearUnderAClosingDay) {
    Month("202312", {"20231225,食費,,1,", "20231226,食費,,10,", "20231231,給料,,300,"});
    Month("202401", {"20240125,食費,,20.125,", "20240126,食費,,4000,"});
    Month("202412", {"20241210,住居,,5,", "20241211,住居,,50,"});
    Month("202501", {"20250110,住居,,500,", "20250111,住居,,5000,"});
    // Closing day 25, named by its last day: January is 26 Dec 2023 to 25 Jan 2024.
    reports::MonthTally t = reports::TallyYear(store, categories, {25, true}, 2024);
    EXPECT_FALSE(t.unmatchedMonth);
    std::vector<std::string> january;
    for (int position = 0; position < 6; ++position)
        january.push_back(t.Text(1, position));
    EXPECT_EQ(january, (std::vector<std::string>{"30.13", "300", "30.13", "0", "300", "0"}));
    EXPECT_EQ(t.Text(2, 0), "4000");
    // Closing day 10, named by its first day: December is 11 Dec 2024 to 10 Jan 2025.
    t = reports::TallyYear(store, categories, {10, true}, 2024);
    EXPECT_EQ(t.Text(12, 2 + 1), "550");
    EXPECT_EQ(t.Text(12, 0), "550");
    EXPECT_EQ(t.spans[11].first, (ledger::Date{2024, 12, 11}));
    EXPECT_EQ(t.ChartLines(0)[11], "550,12" + ToCp932("月"));
    EXPECT_EQ(t.ChartLines(1)[0], "0,1" + ToCp932("月"));
}

TEST(AutoScale, EachBoundaryOfItsTable) {
    const std::pair<int64_t, int64_t> cases[] = {
        {0, 10000},         {9999, 10000},       {10000, 50000},      {49999, 50000},
        {50000, 100000},    {99999, 100000},     {100000, 500000},    {499999, 500000},
        {500000, 1000000},  {999999, 1000000},   {1000000, 5000000},  {4999999, 5000000},
        {5000000, 6010000}, {8333333, 10000000}, {8333334, 10010000},
    };
    for (const auto& [peak, scale] : cases)
        EXPECT_EQ(reports::AutoScale(peak), scale) << peak;
    // A value with decimals is no whole number and counts 0 for the peak.
    EXPECT_EQ(reports::PeakOf({"12000.5,1月", "9000,2月", "abc,3月"}), 9000);
}

}  // namespace
