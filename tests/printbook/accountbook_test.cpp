/*
 * Tests BuildAccountBook, which turns a month's CP932 lines into a titled table of string rows.
 * The rows are a header, one row per line, and a 合計 row, with amounts formatted with separators. A
 * line whose category is not listed, or that cannot be read, becomes a row holding only a note. An
 * optional account book puts account names into メモ and keeps transfers out of both amount columns.
 */
#include "reports/accountbook.h"
#include "ledger/cp932.h"
#include "ledger/gridcellfile.h"
#include "support/categories.h"

#include <gtest/gtest.h>

using reports::AccountBook;

namespace {

ledger::CategoryList Categories() {
    return testsupport::FoodAndSalary();
}

TEST(AccountBook, RowsByKindTotalsAndUnknownCategories) {
    std::vector<std::string> lines;
    for (const char* utf8 :
         {"20040305,食費,パン,1200,朝食", "20040325,給料,,250000,", "20040326,食費,,abc,",
          "20040327,消えた,x,99,m", "x", "20040328,食費,\"a b\",0.5"}) {
        lines.push_back(ledger::ToCp932(utf8));
    }
    // The date {2004,3,25} yields the title 2004年03月度.
    const AccountBook book = reports::BuildAccountBook(lines, Categories(), {2004, 3, 25});
    EXPECT_EQ(book.title, "2004年03月度の家計簿");
    using Row = AccountBook::Row;
    const std::vector<Row> expected = {
        {"日付", "費目", "摘要", "支出", "収入", "メモ"},
        {"03/05(金)", "食費", "パン", "1,200", "", "朝食"},
        {"03/25(木)", "給料", "", "", "250,000", ""},
        {"03/26(金)", "食費", "", "0", "", ""},
        {"", "", "", "", "", "費目リストにない項目です"},
        {"", "", "", "", "", "費目リストにない項目です"},
        {"03/28(日)", "食費", "a b", "1", "", ""},
        {"合計", "", "", "1,201", "250,000", ""},
    };
    EXPECT_EQ(book.rows, expected);
    // The exact sum is kept, 1200 + 0 + 0.5 = 1200.5, while the 合計 row shows it rounded as 1,201.
    EXPECT_EQ(book.expense, ledger::AmountOrZero("1200.5"));
}

// A book with a second account: メモ starts with the entry's account, and a transfer prints
// with its two accounts and its amount in neither column.
TEST(AccountBook, AccountsInTheMemoAndTransfersInNoColumn) {
    const ledger::AccountBook accounts = ledger::AccountBook::FromLines(
        {ledger::ToCp932("account,1,財布,cash"), ledger::ToCp932("account,2,銀行,bank")});
    std::vector<std::string> lines;
    // The transfer's trailing 2,1 prints as 銀行→財布. An entry without an account field shows 財布,
    // account 1. The salary, on account 2, prints "[銀行] " even though its memo is empty.
    for (const char* utf8 : {"20040305,食費,パン,1200,朝食", "20040306,振替,ATM,30000,,2,1",
                             "20040325,給料,,250000,,2"}) {
        lines.push_back(ledger::ToCp932(utf8));
    }
    const AccountBook book =
        reports::BuildAccountBook(lines, Categories(), {2004, 3, 25}, accounts);
    using Row = AccountBook::Row;
    const std::vector<Row> expected = {
        {"日付", "費目", "摘要", "支出", "収入", "メモ"},
        {"03/05(金)", "食費", "パン", "1,200", "", "[財布] 朝食"},
        {"03/06(土)", "振替", "ATM", "", "", "[銀行→財布 30,000]"},
        {"03/25(木)", "給料", "", "", "250,000", "[銀行] "},
        {"合計", "", "", "1,200", "250,000", ""},
    };
    // The row count is asserted first so that the indexing below stays in range.
    ASSERT_EQ(book.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        for (size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(book.rows[r][c], expected[r][c]) << r << "," << c;
    }
}

TEST(AccountBook, AnEmptyMonthHasTheHeaderAndZeroTotals) {
    // An empty month still yields the header and a 合計 row with zero in both amounts.
    const AccountBook book = reports::BuildAccountBook({}, Categories(), {2024, 12, 1});
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(book.rows[1], (AccountBook::Row{"合計", "", "", "0", "0", ""}));
    EXPECT_EQ(book.title, "2024年12月度の家計簿");
}

}  // namespace
