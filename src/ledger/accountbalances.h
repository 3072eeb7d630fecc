#pragma once

#include "accounts.h"
#include "amount.h"
#include "categorylist.h"
#include "date.h"
#include "monthfile.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace ledger {

// How much one entry moves each account, by the rules every total follows: an income adds to
// its account, an expense takes from it, a transfer takes from one account and adds to the
// other, and a line whose category is not listed moves nothing.
struct AccountMove {
    int account = AccountBook::kFirstId;
    Amount change;
    // A transfer's arriving side (the amount added there); none for other entries.
    int to = 0;
};
// nullopt for a line that moves no account (not an entry, or a category not listed).
std::optional<AccountMove> MoveOf(const std::vector<std::string>& fields,
                                  const CategoryList& categories);

// Money into and out of an account over a span.
struct AccountFlow {
    Amount in;
    Amount out;  // positive: what left the account
};

// The accounts' balances from the month files. What each month moves is kept per account and
// day, and read again only for the months written since (MonthStore::Revisions) or when the
// category list changed; a page change therefore costs a sum over the kept months.
class AccountBalances {
public:
    // The balance of every account of `accounts` at the end of `date`: its opening balance
    // and what every entry from its opening date to `date` moved. Throws FileError when a
    // month file cannot be read.
    std::map<int, Amount> At(const MonthStore& store, const CategoryList& categories,
                             const AccountBook& accounts, const Date& date);
    // What came into and went out of each account from `first` to `last` (transfers count;
    // the opening balance does not).
    std::map<int, AccountFlow> Flows(const MonthStore& store, const CategoryList& categories,
                                     const Date& first, const Date& last);

private:
    // What a month moved: per account, per day (index 1 to 31), and its whole.
    struct Month {
        uint64_t revision = 0;
        std::map<int, std::array<Amount, 32>> byDay;
        std::map<int, Amount> total;
        std::map<int, std::array<AccountFlow, 32>> flowByDay;
    };
    void Renew(const MonthStore& store, const CategoryList& categories);
    void ReadMonth(const MonthStore& store, const CategoryList& categories, int yyyymm);

    bool scanned_ = false;
    uint64_t seenTotal_ = 0;
    std::string categoriesSeen_;
    std::map<int, Month> months_;  // by yyyymm
};

}  // namespace ledger
