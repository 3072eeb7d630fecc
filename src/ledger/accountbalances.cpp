/*
 * Caches, per month file, each account's daily changes, month totals and daily in and out flows,
 * and answers balances at a date and flows over a range from that cache. Renew scans the data
 * folder fully the first time and after the categories change; later it rereads only months whose
 * store revision differs. At and Flows both call Renew first.
 */
#include "accountbalances.h"

#include "csvline.h"
#include "fileerror.h"
#include "textfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ledger {
namespace {

// The category list as the balances depend on it: names and kinds.
std::string Signature(const CategoryList& categories) {
    // Each name is followed by a marker byte chosen by its kind. Renaming a category, or switching
    // it between income and expense, therefore changes the signature and makes Renew drop the
    // cache.
    std::string text;
    for (int k = 0; k < categories.size(); ++k) {
        text += categories.Name(k);
        text += categories.IsIncome(k) ? "\x01" : "\x02";
    }
    return text;
}

// The month of a data file's name "yyyymm.csv"; 0 for any other file.
int MonthOfFileName(const std::string& name) {
    // A name of six digits plus ".csv" whose last two digits are 01 to 12 gives its number; a
    // thirteenth month or any other name gives 0 and is skipped.
    if (name.size() != 10 || name.substr(6) != ".csv")
        return 0;
    const std::optional<int> yyyymm = ParseInt(name.substr(0, 6));
    if (!yyyymm || *yyyymm % 100 < 1 || *yyyymm % 100 > 12)
        return 0;
    return *yyyymm;
}

}  // namespace

std::optional<AccountMove> MoveOf(const std::vector<std::string>& fields,
                                  const CategoryList& categories) {
    // A line with fewer than four fields, or with an unknown category, yields no move and is left
    // out of every balance.
    if (fields.size() < 4)
        return std::nullopt;
    const std::string& category = fields[1];
    const Amount amount = AmountOrZero(fields[3]);
    const EntryAccounts accounts = AccountsOf(category, FieldsAfterMemo(fields));
    if (IsTransfer(category)) {
        // A transfer to the same account moves nothing.
        if (accounts.account == accounts.to)
            return std::nullopt;
        // A transfer of 5000 from account 1 to 2 becomes {1, -5000, 2}; ReadMonth then adds -5000
        // to account 1 and +5000 to account 2.
        return AccountMove{accounts.account, -amount, accounts.to};
    }
    const int k = categories.CategoryIndex(category);
    if (k < 0)
        return std::nullopt;
    // Income raises the entry's account and expense lowers it; `to` is 0, so no second account
    // changes.
    return AccountMove{accounts.account, categories.IsIncome(k) ? amount : -amount, 0};
}

void AccountBalances::ReadMonth(const MonthStore& store, const CategoryList& categories,
                                int yyyymm) {
    Month month;
    auto found = store.Revisions().of.find(yyyymm);
    // The store's revision is kept with the month so Renew can later tell whether the file has
    // changed since this read.
    month.revision = found == store.Revisions().of.end() ? 0 : found->second;
    const Date first{yyyymm / 100, yyyymm % 100, 1};
    const std::optional<std::string> bytes = ReadWholeFile(store.MonthFilePath(first));
    if (bytes) {
        const std::string prefix = std::to_string(yyyymm);
        std::vector<std::string> fields;
        ForEachLine(*bytes, [&](std::string_view line) {
            // Only dated lines of this very month count, so a line of another month in the file is
            // skipped.
            if (!StartsWithPlainDate(line) || line.substr(0, 6) != prefix)
                return;
            const std::optional<Date> date = ParseYyyymmdd(line.substr(0, 8));
            if (!date)
                return;
            SplitLineInto(line, fields);
            const std::optional<AccountMove> move = MoveOf(fields, categories);
            if (!move)
                return;
            const size_t day = static_cast<size_t>(date->day);
            auto add = [&](int account, Amount change) {
                month.byDay[account][day] += change;
                month.total[account] += change;
                AccountFlow& flow = month.flowByDay[account][day];
                // A negative change adds its size to out and a positive one adds to in, so both
                // sums stay non-negative.
                if (change.IsNegative())
                    flow.out -= change;
                else
                    flow.in += change;
            };
            add(move->account, move->change);
            if (move->to != 0)
                add(move->to, -move->change);
        });
    }
    // A missing or unreadable file still stores an empty month with its revision, so it is not
    // read again until that revision changes.
    months_[yyyymm] = std::move(month);
}

void AccountBalances::Renew(const MonthStore& store, const CategoryList& categories) {
    const std::string signature = Signature(categories);
    if (signature != categoriesSeen_) {
        months_.clear();
        scanned_ = false;
        categoriesSeen_ = signature;
    }
    const MonthRevisions& revisions = store.Revisions();
    if (!scanned_) {
        // Every month file of the data folder, once; later writes are counted by the store.
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(store.dataFolder(), ec)) {
            if (const int yyyymm = MonthOfFileName(item.path().filename().string()))
                ReadMonth(store, categories, yyyymm);
        }
        // A data folder that does not exist counts as an empty book; any other listing error
        // throws.
        if (ec && ec != std::errc::no_such_file_or_directory)
            throw FileError(store.dataFolder(), ec.value());
        scanned_ = true;
        seenTotal_ = revisions.total;
        return;
    }
    // An unchanged total means no month was written since the last look, so nothing is reread.
    if (revisions.total == seenTotal_)
        return;
    for (const auto& [yyyymm, revision] : revisions.of) {
        auto kept = months_.find(yyyymm);
        if (kept == months_.end() || kept->second.revision != revision)
            ReadMonth(store, categories, yyyymm);
    }
    seenTotal_ = revisions.total;
}

std::map<int, Amount> AccountBalances::At(const MonthStore& store, const CategoryList& categories,
                                          const AccountBook& accounts, const Date& date) {
    Renew(store, categories);
    const int dateMonth = date.year * 100 + date.month;
    std::map<int, Amount> balances;
    for (const Account& account : accounts.Accounts()) {
        Amount balance = account.opening;
        const Date from = account.openingDate.value_or(Date{1, 1, 1});
        const int fromMonth = from.year * 100 + from.month;
        for (auto it = months_.lower_bound(fromMonth);
             it != months_.end() && it->first <= dateMonth; ++it) {
            const Month& month = it->second;
            // For an opening on day 15 of one month and a date on day 10 two months later, the
            // first month adds its days 15 to 31, the middle month its whole total, and the last
            // its days 1 to 10. When both fall in one month, only the days between them count, and
            // a date before the opening leaves the opening balance.
            if (it->first != fromMonth && it->first != dateMonth) {
                if (auto total = month.total.find(account.id); total != month.total.end())
                    balance += total->second;
                continue;
            }
            auto days = month.byDay.find(account.id);
            if (days == month.byDay.end())
                continue;
            const int firstDay = it->first == fromMonth ? from.day : 1;
            const int lastDay = it->first == dateMonth ? date.day : 31;
            for (int d = firstDay; d <= lastDay; ++d)
                balance += days->second[static_cast<size_t>(d)];
        }
        balances[account.id] = balance;
    }
    return balances;
}

std::map<int, AccountFlow> AccountBalances::Flows(const MonthStore& store,
                                                  const CategoryList& categories, const Date& first,
                                                  const Date& last) {
    Renew(store, categories);
    std::map<int, AccountFlow> flows;
    const int firstMonth = first.year * 100 + first.month;
    const int lastMonth = last.year * 100 + last.month;
    for (auto it = months_.lower_bound(firstMonth); it != months_.end() && it->first <= lastMonth;
         ++it) {
        // Only the end months are cut to days; each month between adds all its days.
        const int firstDay = it->first == firstMonth ? first.day : 1;
        const int lastDay = it->first == lastMonth ? last.day : 31;
        for (const auto& [account, days] : it->second.flowByDay) {
            AccountFlow& flow = flows[account];
            for (int d = firstDay; d <= lastDay; ++d) {
                flow.in += days[static_cast<size_t>(d)].in;
                flow.out += days[static_cast<size_t>(d)].out;
            }
        }
    }
    return flows;
}

}  // namespace ledger
