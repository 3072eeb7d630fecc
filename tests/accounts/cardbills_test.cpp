#include "reports/cardbills.h"
#include "ledger/cp932.h"

#include "support/categories.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using ledger::Date;

// When a statement closes and when it is paid, for the closing and payment days Japanese
// cards use, over a year's end and February (leap and not).
TEST(CardStatement, ClosesAndIsPaidOnTheCardsDays) {
    struct Case {
        int closingDay;  // 0: 月末
        int paymentDay;  // 0: 月末
        int months;      // 1: 翌月, 2: 翌々月
        Date month;      // the month it closes in
        Date first;
        Date closing;
        Date due;
    };
    const Case cases[] = {
        {15, 10, 1, {2024, 12, 1}, {2024, 11, 16}, {2024, 12, 15}, {2025, 1, 10}},
        {15, 10, 2, {2024, 12, 1}, {2024, 11, 16}, {2024, 12, 15}, {2025, 2, 10}},
        {20, 27, 1, {2025, 1, 1}, {2024, 12, 21}, {2025, 1, 20}, {2025, 2, 27}},
        {25, 26, 1, {2025, 1, 1}, {2024, 12, 26}, {2025, 1, 25}, {2025, 2, 26}},
        {25, 27, 2, {2024, 12, 1}, {2024, 11, 26}, {2024, 12, 25}, {2025, 2, 27}},
        {0, 27, 1, {2024, 1, 1}, {2024, 1, 1}, {2024, 1, 31}, {2024, 2, 27}},
        {0, 10, 1, {2024, 2, 1}, {2024, 2, 1}, {2024, 2, 29}, {2024, 3, 10}},
        {0, 26, 2, {2025, 2, 1}, {2025, 2, 1}, {2025, 2, 28}, {2025, 4, 26}},
        {0, 0, 1, {2024, 12, 1}, {2024, 12, 1}, {2024, 12, 31}, {2025, 1, 31}},
        {25, 10, 1, {2025, 3, 1}, {2025, 2, 26}, {2025, 3, 25}, {2025, 4, 10}},
        {20, 26, 2, {2023, 12, 1}, {2023, 11, 21}, {2023, 12, 20}, {2024, 2, 26}},
        {15, 27, 1, {2024, 3, 1}, {2024, 2, 16}, {2024, 3, 15}, {2024, 4, 27}},
    };
    for (const Case& c : cases) {
        ledger::Account card;
        card.kind = ledger::AccountKind::Card;
        card.closingDay = c.closingDay;
        card.paymentDay = c.paymentDay;
        card.paymentMonths = c.months;
        const reports::CardStatement s = reports::StatementClosingIn(card, c.month);
        const std::string name = std::to_string(c.closingDay) + "/" + std::to_string(c.paymentDay) +
                                 "/" + std::to_string(c.months) + " " + ledger::Yyyymm(c.month);
        EXPECT_EQ(s.first, c.first) << name;
        EXPECT_EQ(s.closing, c.closing) << name;
        EXPECT_EQ(s.due, c.due) << name;
    }
}

// A bill asks the period's purchases less its refunds; the payment into the card is not a
// purchase; a bill the book recorded is not proposed again, nor one not yet due.
TEST(CardBills, AskThePeriodsPurchasesAndAreProposedOnce) {
    testsupport::TempDir dir;
    const ledger::CategoryList categories = testsupport::FoodAndSalary();
    ledger::AccountBook accounts = ledger::AccountBook::FromLines({
        "account,1," + ledger::ToCp932("銀行") + ",bank,100000,,open",
        "account,2," + ledger::ToCp932("カード") + ",card,0,,open,15,10,1,1,",
    });
    const std::string food = ledger::ToCp932("食費");
    const std::string& transfer = ledger::TransferCategory();
    std::filesystem::create_directories(dir / "data");
    testsupport::WriteBytes(dir / "data" / "202402.csv",
                            "20240215," + food + ",,3000,,2\r\n" +  // the January statement
                                "20240216," + food + ",,1000,,2\r\n" + "20240220," + food +
                                ",,-200,,2\r\n");  // a refund
    testsupport::WriteBytes(dir / "data" / "202403.csv",
                            "20240310," + transfer + ",,3000,,1,2\r\n" +  // February's paid
                                "20240315," + food + ",,500,,2\r\n" + "20240316," + food +
                                ",,9999,,2\r\n");  // April's
    const ledger::MonthStore store(dir / "data");
    ledger::AccountBalances balances;
    const ledger::Account& card = accounts.Accounts()[1];
    const std::vector<reports::CardBillDue> bills =
        reports::CardBills(store, categories, accounts, balances, card, {2024, 4, 10});
    ASSERT_GE(bills.size(), 2u);  // April's closes after today
    const reports::CardBillDue& february = bills[bills.size() - 2];
    const reports::CardBillDue& march = bills.back();
    EXPECT_EQ(february.statement.closing, (Date{2024, 2, 15}));
    EXPECT_EQ(february.amount, ledger::Amount::FromWhole(3000));
    EXPECT_EQ(march.statement.closing, (Date{2024, 3, 15}));
    EXPECT_EQ(march.amount, ledger::Amount::FromWhole(1000 - 200 + 500));

    // On 10 April both are due; February's recorded as paid, only March's is proposed.
    accounts.SetBill({2, {2024, 2, 15}, ledger::CardBill::Outcome::Paid});
    auto due = reports::BillsToPay(store, categories, accounts, balances, {2024, 4, 10});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].second.statement.closing, (Date{2024, 3, 15}));
    EXPECT_TRUE(reports::BillsToPay(store, categories, accounts, balances, {2024, 4, 9}).empty());
}

}  // namespace
