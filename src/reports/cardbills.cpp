/*
 * Derives credit card statements from a card's closing and payment days and prices each one from
 * the card's register. StatementClosingIn fixes a statement's period and due date. CardBills tries
 * the statements closing in today's month and in the twelve months before it, oldest first, and
 * sums the lines with no other account. Over the open cards, BillsToPay keeps the bills that are
 * due, unrecorded and positive.
 */
#include "reports/cardbills.h"

#include "reports/accountregister.h"

#include <algorithm>

namespace reports {
namespace {

// A day of 0, below 0 or past the month's end becomes the month's last day: day 31 in February
// 2024 gives the 29th.
ledger::Date DayIn(int year, int month, int day) {
    const int last = ledger::DaysInMonth(year, month);
    return {year, month, day <= 0 || day > last ? last : day};
}

}  // namespace

CardStatement StatementClosingIn(const ledger::Account& card, const ledger::Date& month) {
    CardStatement s;
    s.closing = DayIn(month.year, month.month, card.closingDay);
    const ledger::Date before = ledger::Date{month.year, month.month, 1}.AddMonths(-1);
    // The period begins the day after the previous month's closing: closing day 25 with a March
    // closing gives 26 February to 25 March.
    s.first = DayIn(before.year, before.month, card.closingDay).AddDays(1);
    const ledger::Date paid =
        ledger::Date{month.year, month.month, 1}.AddMonths(std::clamp(card.paymentMonths, 1, 2));
    s.due = DayIn(paid.year, paid.month, card.paymentDay);
    return s;
}

std::vector<CardBillDue> CardBills(const ledger::MonthStore& store,
                                   const ledger::CategoryList& categories,
                                   const ledger::AccountBook& accounts,
                                   ledger::AccountBalances& balances, const ledger::Account& card,
                                   const ledger::Date& today) {
    std::vector<CardBillDue> bills;
    const ledger::Date thisMonth{today.year, today.month, 1};
    for (int back = 12; back >= 0; --back) {
        const CardStatement statement = StatementClosingIn(card, thisMonth.AddMonths(-back));
        if (statement.closing > today)
            continue;
        if (card.openingDate && statement.closing < *card.openingDate)
            continue;
        CardBillDue bill{statement, {}, accounts.FindBill(card.id, statement.closing)};
        const Register reg = AccountRegister(store, categories, accounts, balances, card.id,
                                             statement.first, statement.closing);
        for (const RegisterLine& line : reg.lines) {
            // Lines with another account are transfers, the payments, so only the other lines
            // count. The bill is their changes negated: changes of -3000 and +500 give a bill of
            // 2500.
            if (line.otherAccount == 0)
                bill.amount -= line.change;
        }
        bills.push_back(bill);
    }
    return bills;
}

std::vector<std::pair<int, CardBillDue>> BillsToPay(const ledger::MonthStore& store,
                                                    const ledger::CategoryList& categories,
                                                    const ledger::AccountBook& accounts,
                                                    ledger::AccountBalances& balances,
                                                    const ledger::Date& today) {
    std::vector<std::pair<int, CardBillDue>> due;
    for (const ledger::Account& card : accounts.Accounts()) {
        if (!card.IsCard() || card.closed)
            continue;
        for (const CardBillDue& bill :
             CardBills(store, categories, accounts, balances, card, today)) {
            if (bill.statement.due <= today && bill.recorded == nullptr &&
                bill.amount > ledger::Amount())
                due.emplace_back(card.id, bill);
        }
    }
    return due;
}

}  // namespace reports
