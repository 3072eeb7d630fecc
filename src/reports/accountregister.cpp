/*
 * Builds one account's register over a date span. The opening balance comes from the balance cache
 * for the day before the span. Then each month file from the start month to the last month is read
 * once. Its dated lines are numbered within their day, kept when inside the span and sorted by
 * day. Each line that moves this account adds its change to a running balance that starts at the
 * opening.
 */
#include "reports/accountregister.h"

#include "ledger/csvline.h"
#include "ledger/textfile.h"

#include <algorithm>
#include <map>

namespace reports {

Register AccountRegister(const ledger::MonthStore& store, const ledger::CategoryList& categories,
                         const ledger::AccountBook& accounts, ledger::AccountBalances& balances,
                         int id, const ledger::Date& first, const ledger::Date& last) {
    Register result;
    const ledger::Account* account = accounts.Find(id);
    if (account == nullptr)
        return result;
    result.opening = balances.At(store, categories, accounts, first.AddDays(-1)).at(id);
    // Entries before the account's opening date do not move it (the balance before that day
    // is the opening balance).
    const ledger::Date from =
        account->openingDate && *account->openingDate > first ? *account->openingDate : first;
    ledger::Amount balance = result.opening;
    struct Found {
        int day;
        int row;
        std::vector<std::string> fields;
    };
    std::vector<std::string> fields;
    // Starts at the 1st of the start month so that the comparison with last admits the last month:
    // a span from 15 March to 10 May reads the March, April and May files.
    for (ledger::Date month{from.year, from.month, 1}; month <= last; month = month.AddMonths(1)) {
        // The month file once; its lines by day, each day's in page order.
        const std::optional<std::string> bytes = ledger::ReadWholeFile(store.MonthFilePath(month));
        if (!bytes)
            continue;
        const std::string prefix = ledger::Yyyymm(month);
        std::vector<Found> found;
        std::map<int, int> rowsOfDay;
        ledger::ForEachLine(*bytes, [&](std::string_view line) {
            if (!ledger::StartsWithPlainDate(line) || line.substr(0, 6) != prefix)
                return;
            const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(line.substr(0, 8));
            if (!date)
                return;
            // The row number is taken before the span check, so it counts every dated line of the
            // day in the file and matches the line's row on the day page.
            const int row = rowsOfDay[date->day]++;
            if (*date < from || *date > last)
                return;
            ledger::SplitLineInto(line, fields);
            found.push_back({date->day, row, fields});
        });
        // Stable, so the lines of one day keep their file order.
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.day < b.day; });
        for (const Found& f : found) {
            const std::optional<ledger::AccountMove> move = ledger::MoveOf(f.fields, categories);
            if (!move)
                continue;
            RegisterLine line;
            if (move->account == id) {
                line.change = move->change;
                line.otherAccount = move->to;
            } else if (move->to == id) {
                line.change = -move->change;
                line.otherAccount = move->account;
            } else {
                continue;
            }
            balance += line.change;
            line.place = {{month.year, month.month, f.day}, f.row};
            // Fields past the end of a short line read as empty.
            auto field = [&f](size_t k) {
                return k < f.fields.size() ? f.fields[k] : std::string();
            };
            line.category = field(1);
            line.description = field(2);
            line.memo = field(4);
            line.balance = balance;
            result.lines.push_back(std::move(line));
        }
    }
    return result;
}

}  // namespace reports
