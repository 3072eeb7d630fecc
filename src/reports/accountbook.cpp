/*
 * Builds a printable month account book from the month's raw entry lines. It holds a title, a
 * header row, one six-column row per line and a totals row. Lines are split into fields one at a
 * time. When accounts are active, transfers put their account and amount into the memo column and
 * count toward neither total. Lines whose category is not in the list get only a note. The rest
 * put their amount in the expense or income column, by the category's kind, and add it to that
 * total.
 */
#include "reports/accountbook.h"

#include "ledger/cp932.h"
#include "ledger/csvline.h"
#include "ledger/date.h"
#include "ledger/numberformat.h"

#include <cstdio>

namespace reports {
namespace {

// A date as the day page writes it, month and day with the weekday ("03/05(火)"): the year is
// in the title. A first field that is no date is printed as it stands.
std::string PrintedDate(const std::string& field) {
    const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(field);
    if (!date)
        return ledger::FromCp932(field);
    char text[16];
    // Month 3 and day 5 give "03/05(", then the weekday name and ")".
    std::snprintf(text, sizeof text, "%02d/%02d(", date->month, date->day);
    return text + ledger::WeekdayNameJa(*date) + ")";
}

}  // namespace

AccountBook BuildAccountBook(const std::vector<std::string>& lines,
                             const ledger::CategoryList& categories, const ledger::Date& label,
                             const ledger::AccountBook& accounts) {
    const bool named = accounts.Active();
    AccountBook book;
    char title[64];
    // Only the label's year and month appear; its day is ignored.
    std::snprintf(title, sizeof title, "%04d年%02d月度の家計簿", label.year, label.month);
    book.title = title;
    book.rows.push_back({"日付", "費目", "摘要", "支出", "収入", "メモ"});
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        // The same fields vector is refilled for each line.
        ledger::SplitLineInto(line, fields);
        AccountBook::Row row{};
        // A line with fewer than two fields gets -1 and becomes a "not in the list" row.
        const int position = fields.size() >= 2 ? categories.CategoryIndex(fields[1]) : -1;
        // Where the entry's money was: its account, a transfer's two.
        std::string account;
        // With accounts active, account holds the names the entry's fields resolve to, used in the
        // memo column below.
        if (named && fields.size() >= 2) {
            account = ledger::FromCp932(
                ledger::EntryAccountNames(accounts, fields[1], ledger::FieldsAfterMemo(fields)));
        }
        if (named && fields.size() >= 2 && ledger::IsTransfer(fields[1])) {
            row[0] = PrintedDate(fields[0]);
            row[1] = ledger::FromCp932(fields[1]);
            if (fields.size() >= 3)
                row[2] = ledger::FromCp932(fields[2]);
            // The memo column reads "[" + account + " " + amount + "]", followed by the memo when
            // there is one. A missing amount field prints 0.
            row[5] = "[" + account + " " +
                     ledger::FormatNumber(
                         fields.size() >= 4 ? ledger::AmountOrZero(fields[3]) : ledger::Amount(),
                         "#,##0") +
                     "]" +
                     (fields.size() >= 5 && !fields[4].empty() ? " " + ledger::FromCp932(fields[4])
                                                               : "");
            book.rows.push_back(std::move(row));
            continue;
        }
        // This row has only the note; the date and other columns stay empty.
        if (position < 0) {
            row[5] = "費目リストにない項目です";
            book.rows.push_back(std::move(row));
            continue;
        }
        // position >= 0 implies at least two fields, so fields[0] exists here.
        row[0] = PrintedDate(fields[0]);
        for (size_t k = 1; k < 3 && k < fields.size(); ++k)
            row[k] = ledger::FromCp932(fields[k]);
        // A line without an amount field adds to neither total.
        if (fields.size() >= 4) {
            const ledger::Amount amount = ledger::AmountOrZero(fields[3]);
            const bool income = categories.IsIncome(position);
            row[income ? 4 : 3] = ledger::FormatNumber(amount, "#,##0");
            (income ? book.income : book.expense) += amount;
        }
        if (fields.size() >= 5)
            row[5] = ledger::FromCp932(fields[4]);
        // With accounts active, the account goes in brackets before the memo, even when the memo
        // is empty.
        if (named)
            row[5] = "[" + account + "] " + row[5];
        book.rows.push_back(std::move(row));
    }
    book.rows.push_back({"合計", "", "", ledger::FormatNumber(book.expense, "#,##0"),
                         ledger::FormatNumber(book.income, "#,##0"), ""});
    return book;
}

}  // namespace reports
