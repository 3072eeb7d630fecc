/*
 * Turns a MonthTally into the year table and works from it. BuildYearTable makes rows for the
 * expense categories and their total, the income categories and their total, the balance and the
 * unlisted lines. Each row has twelve months, a year total and a monthly average over the months
 * the book covers. Cells use columns 0 to 11 for the months, 12 for the total and higher for the
 * average. YearTableCsv writes the table, AddAccountBalances appends balance rows, and
 * FirstEntryOf maps a cell back to the first line behind it.
 */
#include "reports/yeartable.h"

#include "ledger/cp932.h"
#include "ledger/csvline.h"
#include "ledger/numberformat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace reports {
namespace {

using Kind = YearRow::Kind;

std::string Cp932(const char* utf8) {
    return ledger::ToCp932(utf8);
}

// The average divides the raw total by the covered months and rounds to the nearest unit, with
// halves away from zero: a raw total of 1000 over 3 months gives 333.
void Sum(YearRow& row, int averagedMonths) {
    row.total = ledger::Amount();
    for (const ledger::Amount& month : row.months)
        row.total += month;
    const long double average = static_cast<long double>(row.total.raw()) / averagedMonths;
    row.average = ledger::Amount::FromRaw(static_cast<int64_t>(std::llround(average)));
}

}  // namespace

std::vector<std::string> YearTable::ColumnCaptions() const {
    std::vector<std::string> captions(monthCaptions.begin(), monthCaptions.end());
    captions.push_back(Cp932("合計"));
    captions.push_back(Cp932("月平均"));
    return captions;
}

ledger::Amount YearTable::Cell(int row, int column) const {
    const YearRow& r = rows.at(static_cast<size_t>(row));
    // A negative column wraps to a huge index, so at throws.
    if (column < 12)
        return r.months.at(static_cast<size_t>(column));
    return column == 12 ? r.total : r.average;
}

YearTable BuildYearTable(const reports::MonthTally& tally, const ledger::CategoryList& categories,
                         const ledger::ClosingDay& closing, const ledger::Date& today,
                         const std::optional<ledger::Date>& firstEntry) {
    using reports::MonthTally;
    YearTable table;
    table.year = tally.year;
    table.spans = tally.spans;
    for (int m = 1; m <= 12; ++m) {
        table.monthCaptions[static_cast<size_t>(m - 1)] =
            std::to_string(m) + Cp932(closing.day == 0 ? "月" : "月度");
    }
    // 月平均 is over the accounting months the book covers: from the one that holds its
    // first entry, and in the year under way up to the one begun by today. A book started
    // in October is not averaged over the empty months before it.
    const int todayNumber = ledger::DateNumber(today);
    // The year is under way when today falls between the first month's first day and the last
    // month's last day.
    const bool yearUnderWay = ledger::DateNumber(tally.spans[0].first) <= todayNumber &&
                              todayNumber <= ledger::DateNumber(tally.spans[11].last);
    int covered = 0;
    for (const ledger::AccountingMonth& span : tally.spans) {
        // For example, with today in month 6 of the year under way and the first entry in month 3,
        // months 3 to 6 are counted, so the averages divide by 4.
        if (yearUnderWay && ledger::DateNumber(span.first) > todayNumber)
            continue;
        if (firstEntry && ledger::DateNumber(span.last) < ledger::DateNumber(*firstEntry))
            continue;
        ++covered;
    }
    // At least 1, so a year that lies wholly before the first entry still divides by a nonzero
    // count.
    table.averagedMonths = std::max(covered, 1);

    auto position = [&](int m, int p) {
        const std::vector<ledger::Amount>& month = tally.totals[static_cast<size_t>(m)];
        // m is 0-based here, and a position past the month's list reads as 0.
        return static_cast<size_t>(p) < month.size() ? month[static_cast<size_t>(p)]
                                                     : ledger::Amount();
    };
    auto addRow = [&](Kind kind, int category, std::string caption,
                      const std::function<ledger::Amount(int m)>& value) {
        YearRow row;
        row.kind = kind;
        row.category = category;
        row.caption = std::move(caption);
        for (int m = 0; m < 12; ++m)
            row.months[static_cast<size_t>(m)] = value(m);
        Sum(row, table.averagedMonths);
        table.rows.push_back(std::move(row));
    };
    for (bool income : {false, true}) {
        for (int k = 0; k < categories.size(); ++k) {
            if (categories.IsIncome(k) != income)
                continue;
            // Category cells are rounded to cents; the total rows take the tally's totals, which
            // are already made of rounded category totals.
            addRow(Kind::Category, k, categories.Name(k), [&](int m) {
                return ledger::RoundToCents(position(m, MonthTally::kFirstCategory + k));
            });
        }
        addRow(income ? Kind::IncomeTotal : Kind::ExpenseTotal, -1,
               Cp932(income ? "収入合計" : "支出合計"), [&](int m) {
                   return position(m, income ? MonthTally::kIncome : MonthTally::kExpense);
               });
    }
    // Income minus expense for each month, taken from the tally's two totals.
    addRow(Kind::Balance, -1, Cp932("収支"), [&](int m) {
        return position(m, MonthTally::kIncome) - position(m, MonthTally::kExpense);
    });
    addRow(Kind::Unlisted, -1, Cp932("未登録の費目"),
           [&](int m) { return ledger::RoundToCents(tally.unlisted[static_cast<size_t>(m)]); });
    return table;
}

std::string YearTableCsv(const YearTable& table) {
    std::string out;
    std::vector<std::string> fields{Cp932("費目")};
    for (std::string& caption : table.ColumnCaptions())
        fields.push_back(std::move(caption));
    // The header row is 費目 followed by the month captions, 合計 and 月平均, and every row ends in CRLF.
    out += ledger::JoinLine(fields) + "\r\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // A category named like a formula is written as text.
        fields.assign(1, ledger::SpreadsheetText(table.rows[r].caption));
        for (int c = 0; c < kYearTableColumns; ++c)
            fields.push_back(ledger::FormatNumber(table.Cell(static_cast<int>(r), c), "0"));
        out += ledger::JoinLine(fields) + "\r\n";
    }
    return out;
}

void AddAccountBalances(YearTable& table, const ledger::MonthStore& store,
                        const ledger::CategoryList& categories, const ledger::AccountBook& accounts,
                        ledger::AccountBalances& balances) {
    if (!accounts.Active())
        return;
    std::array<std::map<int, ledger::Amount>, 12> ends;
    // Each month's balances are looked up once, at its span's last day, and shared by every
    // account row.
    for (size_t m = 0; m < 12; ++m)
        ends[m] = balances.At(store, categories, accounts, table.spans[m].last);
    for (const ledger::Account& account : accounts.Accounts()) {
        YearRow row;
        row.kind = Kind::AccountBalance;
        row.account = account.id;
        row.caption = Cp932("残高 ") + account.name;
        ledger::Amount sum;
        for (size_t m = 0; m < 12; ++m) {
            // at throws when a month's balances lack the account.
            row.months[m] = ledger::RoundToCents(ends[m].at(account.id));
            sum += row.months[m];
        }
        // A balance row's year total is its balance at the end of month 12. Its average divides
        // the twelve months' sum by 12 whatever averagedMonths is, and the integer division
        // truncates before rounding to cents.
        row.total = row.months[11];
        row.average = ledger::RoundToCents(ledger::Amount::FromRaw(sum.raw() / 12));
        table.rows.push_back(row);
    }
}

std::optional<EntryPlace> FirstEntryOf(const ledger::MonthStore& store,
                                       const ledger::CategoryList& categories,
                                       const ledger::ClosingDay& closing, const YearTable& table,
                                       int row, int column) {
    const YearRow& wanted = table.rows.at(static_cast<size_t>(row));
    // A balance is no entry of its own.
    if (wanted.kind == Kind::AccountBalance)
        return std::nullopt;
    auto counts = [&](const std::string& category) {
        // Categories match by their exact bytes, as the tally counts them.
        const int position = wanted.kind == Kind::Category ? -1 : categories.ExactIndex(category);
        switch (wanted.kind) {
            case Kind::Category:
                return category == categories.Name(wanted.category);
            case Kind::ExpenseTotal:
                return position >= 0 && !categories.IsIncome(position);
            case Kind::IncomeTotal:
                return position >= 0 && categories.IsIncome(position);
            case Kind::Balance:
                return position >= 0;
            case Kind::Unlisted:
                // Transfers are no unlisted category, so they never point to an entry here.
                return position < 0 && !ledger::IsTransfer(category);
            case Kind::AccountBalance:
                return false;
        }
        return false;
    };
    // A month column searches only that month; the total and average columns search all twelve
    // months in order.
    const int firstMonth = column < 12 ? column : 0;
    const int lastMonth = column < 12 ? column : 11;
    std::vector<std::string> lines;
    std::vector<std::string> fields;
    for (int m = firstMonth; m <= lastMonth; ++m) {
        const ledger::AccountingMonth& span = table.spans[static_cast<size_t>(m)];
        lines.clear();
        store.ReadPeriodLines(span.first, span.last, closing.day != 0, lines);
        std::string day;
        int rowInDay = 0;
        for (const std::string& line : lines) {
            // Only the date and category fields are needed.
            ledger::SplitLineInto(line, fields, 2);
            if (fields.empty())
                continue;
            // The row within the day counts every line with the same date text, matched or not, so
            // it gives the line's place on the day page. Lines that split into nothing are not
            // counted.
            rowInDay = fields[0] == day ? rowInDay + 1 : 0;
            day = fields[0];
            if (fields.size() < 2 || !counts(fields[1]))
                continue;
            // A line whose date does not parse is passed over, and the search goes on.
            if (std::optional<ledger::Date> date = ledger::ParseYyyymmdd(day))
                return EntryPlace{*date, rowInDay};
        }
    }
    return std::nullopt;
}

}  // namespace reports
