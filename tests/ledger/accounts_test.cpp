#include "ledger/accounts.h"
#include "ledger/accountbalances.h"
#include "ledger/cp932.h"
#include "ledger/monthfile.h"

#include "support/categories.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using ledger::AccountBook;
using ledger::Amount;
using ledger::Date;
using ledger::ToCp932;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::string S(const char* utf8) {
    return ToCp932(utf8);
}

TEST(AccountBook, KeepsWhatItDoesNotKnowAndRewritesOnlyWhatChanged) {
    const std::vector<std::string> lines = {
        "account,1," + S("財布") + ",cash,5000,20240101,open,0,27,1,0,",
        "# " + S("メモ"),
        "account,2," + S("銀行") + ",bank,300000,,open,0,27,1,0,20240301",
        "account,2," + S("重複") + ",bank",  // an id taken: kept, no account
        "account,3," + S("カード") + ",card,0,,open,15,10,2,2,",
        "bill,3,20240315,paid",
        "future,1,2,3",
    };
    AccountBook book = AccountBook::FromLines(lines);
    ASSERT_EQ(book.Accounts().size(), 3u);
    EXPECT_TRUE(book.Active());
    const ledger::Account& card = book.Accounts()[2];
    EXPECT_TRUE(card.IsCard());
    EXPECT_EQ(card.closingDay, 15);
    EXPECT_EQ(card.paymentDay, 10);
    EXPECT_EQ(card.paymentMonths, 2);
    EXPECT_EQ(card.payingId, 2);
    EXPECT_EQ(book.Find(2)->reconciled, (Date{2024, 3, 1}));
    ASSERT_NE(book.FindBill(3, {2024, 3, 15}), nullptr);
    EXPECT_EQ(book.Lines(), lines);

    // A rename is one line; moving an account keeps the other lines where they stand.
    ledger::Account bank = *book.Find(2);
    bank.name = S("ゆうちょ");
    book.Update(bank);
    book.Move(3, 0);
    const std::vector<std::string> after = book.Lines();
    ASSERT_EQ(after.size(), lines.size());
    EXPECT_EQ(after[0], lines[4]);
    EXPECT_EQ(after[1], lines[1]);
    EXPECT_EQ(after[2], lines[0]);
    EXPECT_EQ(after[3], lines[3]);
    EXPECT_EQ(after[4], "account,2," + S("ゆうちょ") + ",bank,300000,,open,0,27,1,0,20240301");
    EXPECT_EQ(after[5], lines[5]);
    EXPECT_EQ(after[6], lines[6]);
    EXPECT_EQ(book.NameOf(9), S("口座9"));
}

TEST(AccountBook, TheFirstAccountHoldsTheEntriesOfABookWithoutAccounts) {
    AccountBook book;
    EXPECT_FALSE(book.Active());
    ledger::Account bank;
    bank.name = S("銀行");
    bank.kind = ledger::AccountKind::Bank;
    EXPECT_EQ(book.Add(bank, S("財布")), 2);
    ASSERT_EQ(book.Accounts().size(), 2u);
    EXPECT_EQ(book.Accounts()[0].id, AccountBook::kFirstId);
    EXPECT_EQ(book.Accounts()[0].name, S("財布"));
    EXPECT_EQ(book.Accounts()[0].kind, ledger::AccountKind::Cash);
}

TEST(EntryAccounts, AreTheFieldsAfterTheMemo) {
    struct Case {
        const char* name;
        std::string category;
        std::vector<std::string> more;
        int account;
        int to;
    };
    const std::string food = S("食費");
    const std::string& transfer = ledger::TransferCategory();
    const std::vector<Case> cases = {
        {"none", food, {}, 1, 1},
        {"second", food, {"2"}, 2, 2},
        {"unreadable", food, {"x"}, 1, 1},
        {"transfer", transfer, {"2", "1"}, 2, 1},
        {"transfer without fields", transfer, {}, 1, 1},
    };
    for (const Case& c : cases) {
        const ledger::EntryAccounts got = ledger::AccountsOf(c.category, c.more);
        EXPECT_EQ(got.account, c.account) << c.name;
        EXPECT_EQ(got.to, c.to) << c.name;
    }
    // The first account writes no field, so that the line is the one an older version writes;
    // fields after the accounts, another tool's, stay.
    std::vector<std::string> more = {"2", "", "x"};
    ledger::SetAccounts(more, food, {1, 1});
    EXPECT_EQ(more, (std::vector<std::string>{"", "", "x"}));
    more = {"2", "3"};
    ledger::SetAccounts(more, food, {1, 1});
    EXPECT_TRUE(more.empty());
    ledger::SetAccounts(more, transfer, {2, 1});
    EXPECT_EQ(more, (std::vector<std::string>{"2", "1"}));
}

// What an older version reads of a book with accounts and transfers: the same four cells of
// each row, and the same day and month totals as the book without them (the transfer's
// category is not listed, so it counts nowhere). A day the program saves keeps the accounts
// of rows edited on it and the bytes of the rows nobody touched.
TEST(EntryAccounts, AnOlderReaderCountsTheSame) {
    testsupport::TempDir dir;
    const ledger::CategoryList categories = testsupport::FoodAndSalary();
    const std::string food = S("食費");
    const std::string salary = S("給料");
    const std::string& transfer = ledger::TransferCategory();
    const std::string withAccounts =
        "20240305," + food + ",,500,,2\r\n" + "20240305," + transfer + ",ATM,30000,,2,1\r\n" +
        "20240305," + salary + ",,250000,\r\n" + "20240306," + food + ",\"a b\",120,memo,3\r\n";
    const std::string without = "20240305," + food + ",,500,\r\n" + "20240305," + salary +
                                ",,250000,\r\n" + "20240306," + food + ",\"a b\",120,memo\r\n";
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    WriteBytes(dir / "a" / "202403.csv", withAccounts);
    WriteBytes(dir / "b" / "202403.csv", without);
    const ledger::MonthStore store(dir / "a");
    const ledger::MonthStore plain(dir / "b");
    for (const Date& day : {Date{2024, 3, 5}, Date{2024, 3, 6}}) {
        EXPECT_EQ(store.SumPeriod(day, day, 3, false, categories),
                  plain.SumPeriod(day, day, 3, false, categories));
    }
    EXPECT_EQ(store.SumPeriod({2024, 3, 1}, {2024, 3, 31}, 3, false, categories),
              plain.SumPeriod({2024, 3, 1}, {2024, 3, 31}, 3, false, categories));
    const std::vector<ledger::DayRow> rows = store.LoadDayRows({2024, 3, 6});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ledger::DayRow{food, "a b", "120", "memo"}));

    // The 5th edited on the page: its food row's amount changed, the others untouched.
    std::vector<ledger::DayEntry> day = store.LoadDayEntries({2024, 3, 5});
    ASSERT_EQ(day.size(), 3u);
    day[0].line.clear();
    day[0].cells[2] = "700";
    store.SaveDayEntries({2024, 3, 5}, day);
    EXPECT_EQ(ReadBytes(dir / "a" / "202403.csv"),
              "20240306," + food + ",\"a b\",120,memo,3\r\n" + "20240305," + food + ",,700,,2\r\n" +
                  "20240305," + transfer + ",ATM,30000,,2,1\r\n" + "20240305," + salary +
                  ",,250000,\r\n");
}

// A year of entries over three accounts, checked against a sum kept beside them while they
// were made; then a day saved again, which the balances must see.
TEST(AccountBalances, MatchAnIndependentSumAndFollowSaves) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    const ledger::CategoryList categories = testsupport::FoodAndSalary();
    const std::string food = S("食費");
    const std::string salary = S("給料");
    AccountBook accounts = AccountBook::FromLines({
        "account,1," + S("財布") + ",cash,1000,,open",
        "account,2," + S("銀行") + ",bank,50000,20240201,open",
        "account,3," + S("カード") + ",card,0,,open",
    });
    std::mt19937 random(7);
    std::map<Date, std::vector<ledger::DayEntry>> days;
    // Expected balances at the end of each day, kept as the entries are made.
    std::map<int, long long> running = {{1, 1000}, {2, 0}, {3, 0}};
    std::map<Date, std::map<int, long long>> expected;
    const Date bankOpens{2024, 2, 1};
    long long bankBefore = 0;  // the bank's entries before its opening date
    for (Date d{2024, 1, 1}; d <= Date{2024, 12, 31}; d = d.AddDays(1)) {
        const int count = static_cast<int>(random() % 4);
        for (int k = 0; k < count; ++k) {
            const int kind = static_cast<int>(random() % 5);
            const long long amount = 1 + static_cast<long long>(random() % 20000);
            const int account = 1 + static_cast<int>(random() % 3);
            ledger::DayEntry entry;
            entry.cells = {food, "", std::to_string(amount), ""};
            if (kind == 0) {
                entry.cells[0] = salary;
                running[account] += amount;
                if (account == 2 && d < bankOpens)
                    bankBefore += amount;
                ledger::SetAccounts(entry.more, entry.cells[0], {account, account});
            } else if (kind == 1) {
                const int to = 1 + (account % 3);
                entry.cells[0] = ledger::TransferCategory();
                running[account] -= amount;
                running[to] += amount;
                if (d < bankOpens)
                    bankBefore += (account == 2 ? -amount : 0) + (to == 2 ? amount : 0);
                ledger::SetAccounts(entry.more, entry.cells[0], {account, to});
            } else if (kind == 2) {
                entry.cells[0] = S("不明");  // not listed: moves nothing
                ledger::SetAccounts(entry.more, entry.cells[0], {account, account});
            } else {
                running[account] -= amount;
                if (account == 2 && d < bankOpens)
                    bankBefore -= amount;
                ledger::SetAccounts(entry.more, entry.cells[0], {account, account});
            }
            days[d].push_back(entry);
        }
        expected[d] = running;
        expected[d][2] += 50000 - bankBefore;
    }
    const ledger::MonthStore store(dir / "data");
    for (const auto& [date, entries] : days)
        store.SaveDayEntries(date, entries);

    ledger::AccountBalances balances;
    for (const Date& d :
         {Date{2024, 1, 31}, Date{2024, 2, 1}, Date{2024, 6, 15}, Date{2024, 12, 31}}) {
        const std::map<int, Amount> got = balances.At(store, categories, accounts, d);
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(got.at(id), Amount::FromWhole(expected[d][id])) << id << " " << d.month;
    }

    // A salary of 1,000 into the wallet on 15 June: every balance from that day on moves.
    std::vector<ledger::DayEntry> june = store.LoadDayEntries({2024, 6, 15});
    june.push_back({{salary, "", "1000", ""}, {}, {}});
    store.SaveDayEntries({2024, 6, 15}, june);
    EXPECT_EQ(balances.At(store, categories, accounts, {2024, 6, 14}).at(1),
              Amount::FromWhole(expected[{2024, 6, 14}][1]));
    EXPECT_EQ(balances.At(store, categories, accounts, {2024, 12, 31}).at(1),
              Amount::FromWhole(expected[{2024, 12, 31}][1] + 1000));
}

}  // namespace
