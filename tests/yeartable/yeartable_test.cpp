#include "reports/yeartable.h"
#include "ledger/cp932.h"
#include "ledger/numberformat.h"
#include "mainwindow/fixture.h"
#include "reports/monthtally.h"
#include "support/reportbook.h"
#include "support/widgets.h"
#include "yeartable/yeartablewindow.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using ledger::Amount;
using ledger::ToCp932;
using testsupport::A;
using testsupport::Child;
using testsupport::MainFormTest;
using testsupport::ReportTallyTest;

namespace {

// The year table reads the month graph's own tally: each cell is the tally's, the totals and
// the balance add up, a category with no entries shows 0, and unlisted entries get their row.
TEST_F(ReportTallyTest, YearTableAgreesWithTheTallyUnderAClosingDay) {
    Month("202312", {"20231226,食費,,10,", "20231231,給料,,300,"});
    Month("202401", {"20240125,食費,,20.125,", "20240126,食費,,4000,", "20240126,給料,,5,",
                     "20240127,謎,,7,"});
    Month("202412", {"20241226,住居,,99,"});  // January 2025's under a closing day of 25
    const ledger::ClosingDay closing{25, true};
    const reports::MonthTally tally = reports::TallyYear(store, categories, closing, 2024);
    ASSERT_EQ(store.FirstEntryDate(), (ledger::Date{2023, 12, 26}));
    const reports::YearTable table =
        reports::BuildYearTable(tally, categories, closing, {2030, 1, 1}, store.FirstEntryDate());
    std::vector<std::string> captions;
    for (const reports::YearRow& row : table.rows)
        captions.push_back(ledger::FromCp932(row.caption));
    EXPECT_EQ(captions, (std::vector<std::string>{"食費", "住居", "Coffee", "支出合計", "給料",
                                                  "収入合計", "収支", "未登録の費目"}));
    for (int m = 1; m <= 12; ++m) {
        for (auto [row, position] : {std::pair{0, 2}, {1, 3}, {2, 5}, {3, 0}, {4, 4}, {5, 1}})
            EXPECT_EQ(ledger::FormatNumber(table.Cell(row, m - 1), "#0.##"),
                      tally.Text(m, position))
                << m << " " << row;
    }
    EXPECT_EQ(table.Cell(0, 0), A("30.13"));  // 26 Dec 2023 to 25 Jan 2024
    EXPECT_EQ(table.Cell(0, 1), A("4000"));
    EXPECT_EQ(table.Cell(1, 11), Amount());  // 26 Dec 2024 is the next year's January
    EXPECT_EQ(table.Cell(2, 12), Amount());  // Coffee: nothing all year, 0 not empty
    EXPECT_EQ(table.Cell(3, 12), A("4030.13"));
    EXPECT_EQ(table.Cell(6, 0), A("269.87"));      // 300 - 30.13
    EXPECT_EQ(table.Cell(6, 13), A("-310.4275"));  // (305 - 4030.13) / 12, to the ten-thousandth
    EXPECT_EQ(table.Cell(7, 1), A("7"));
    EXPECT_EQ(table.monthCaptions[0], ToCp932("1月度"));

    // The year under way averages over the months begun: 5 March 2024 is in March's.
    EXPECT_EQ(reports::BuildYearTable(tally, categories, closing, {2024, 3, 5},
                                      ledger::Date{2023, 12, 26})
                  .Cell(3, 13),
              A("1343.3767"));
    // Nor over the months before the book's first entry: one begun on 1 February has two
    // accounting months by 5 March, and one begun in October three in the year.
    EXPECT_EQ(
        reports::BuildYearTable(tally, categories, closing, {2024, 3, 5}, ledger::Date{2024, 2, 1})
            .Cell(3, 13),
        A("2015.065"));
    EXPECT_EQ(
        reports::BuildYearTable(tally, categories, closing, {2030, 1, 1}, ledger::Date{2024, 10, 3})
            .averagedMonths,
        3);

    const std::string csv = ledger::FromCp932(reports::YearTableCsv(table));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "費目,1月度,2月度,3月度,4月度,5月度,6月度,7月度,8月度,9月度,10月度,11月度,12月度,"
              "合計,月平均");
    EXPECT_NE(csv.find("\r\n食費,30,4000,0,0,0,0,0,0,0,0,0,0,4030,336\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n収支,270,-3995,0,0,0,0,0,0,0,0,0,0,-3725,-310\r\n"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");

    // Where a cell's first entry is: the day and its row on the day page.
    auto place = reports::FirstEntryOf(store, categories, closing, table, 0, 1);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->day, (ledger::Date{2024, 1, 26}));
    EXPECT_EQ(place->row, 0);
    place = reports::FirstEntryOf(store, categories, closing, table, 5, 1);  // 収入合計
    ASSERT_TRUE(place);
    EXPECT_EQ(place->day, (ledger::Date{2024, 1, 26}));
    EXPECT_EQ(place->row, 1);  // after that day's 食費
    place = reports::FirstEntryOf(store, categories, closing, table, 7, 13);  // unlisted, year
    ASSERT_TRUE(place);
    EXPECT_EQ(place->day, (ledger::Date{2024, 1, 27}));
    EXPECT_FALSE(reports::FirstEntryOf(store, categories, closing, table, 2, 12));
}

// 年間収支表 by keyboard: it opens on the page's month, Right and Left step the year, Tab
// moves across the months, and Enter shows the cell's first entry on the day page.
TEST_F(MainFormTest, YearTableByKeyboardOpensTheEntryOfACell) {
    WriteMonth("202402",
               {"20240210,食費,,500,", "20240214,食費,パン,300,", "20240214,食費,米,900,"});
    WriteMonth("202302", {"20230201,食費,,111,"});
    ASSERT_TRUE(Start());
    ShowActive();
    std::vector<QString> titles;
    QString cell;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* window = qobject_cast<yeartable::YearTableWindow*>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        auto* grid = Child<QTableWidget>(window, "yeargrid");
        EXPECT_EQ(grid->currentColumn(), 2);  // March, the page's month
        titles.push_back(Child<QLabel>(window, "yearTitle")->text());
        QTest::keyClick(grid, Qt::Key_Left);
        titles.push_back(Child<QLabel>(window, "yearTitle")->text());
        cell = grid->item(0, 1)->text();  // 食費, February 2023
        QTest::keyClick(grid, Qt::Key_Right);
        titles.push_back(Child<QLabel>(window, "yearTitle")->text());
        QTest::keyClick(grid, Qt::Key_Backtab);  // February
        cell += " " + grid->item(0, 1)->text();
        // 食費's first entry of February in date order: 10 February's.
        QTest::keyClick(grid, Qt::Key_Return);
        return int(window->result());
    };
    Trigger(mainwindow::MainWindow::kYearTableItem);
    EXPECT_EQ(titles, (std::vector<QString>{"2024年 年間収支表", "2023年 年間収支表",
                                            "2024年 年間収支表"}));
    EXPECT_EQ(cell, "111 1,700");
    EXPECT_EQ(LabelText("labeldate").left(10), "2024/02/10");
    EXPECT_EQ(grid().currentIndex().row(), 0);
}

}  // namespace

namespace {

// With accounts: a row per account with its balance at each accounting month's end, the
// year's end under 合計; a transfer counts in no row of entries, 未登録の費目 included.
TEST(YearTable, AccountsAddTheirMonthEndBalances) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    const ledger::CategoryList categories = testsupport::FoodAndSalary();
    const ledger::AccountBook accounts =
        ledger::AccountBook::FromLines({ledger::ToCp932("account,1,財布,cash,1000"),
                                        ledger::ToCp932("account,2,銀行,bank,50000")});
    testsupport::WriteBytes(dir / "data" / "202402.csv",
                            ledger::ToCp932("20240210,振替,ATM,20000,,2,1\r\n"
                                            "20240211,食費,,3000,\r\n20240212,謎,,7,\r\n"));
    const ledger::MonthStore store(dir / "data");
    const ledger::ClosingDay closing{};
    const reports::MonthTally tally = reports::TallyYear(store, categories, closing, 2024);
    reports::YearTable table =
        reports::BuildYearTable(tally, categories, closing, {2024, 12, 31}, std::nullopt);
    const size_t entryRows = table.rows.size();
    ledger::AccountBalances balances;
    reports::AddAccountBalances(table, store, categories, accounts, balances);
    ASSERT_EQ(table.rows.size(), entryRows + 2);
    const reports::YearRow& wallet = table.rows[entryRows];
    const reports::YearRow& bank = table.rows[entryRows + 1];
    EXPECT_EQ(ledger::FromCp932(wallet.caption), "残高 財布");
    EXPECT_EQ(wallet.months[0], ledger::Amount::FromWhole(1000));
    EXPECT_EQ(wallet.months[1], ledger::Amount::FromWhole(18000));
    EXPECT_EQ(wallet.total, ledger::Amount::FromWhole(18000));
    EXPECT_EQ(bank.months[1], ledger::Amount::FromWhole(30000));
    const reports::YearRow& unlisted = table.rows[entryRows - 1];
    ASSERT_EQ(unlisted.kind, reports::YearRow::Kind::Unlisted);
    EXPECT_EQ(unlisted.months[1], ledger::Amount::FromWhole(7));
}

}  // namespace
