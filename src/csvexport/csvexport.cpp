#include "csvexport/csvexport.h"

#include "ledger/amount.h"
#include "ledger/csvline.h"

namespace csvexport {

std::vector<std::string> ExportLines(const std::vector<std::string>& lines,
                                     const ledger::CategoryList& categories, ExportMode mode,
                                     const ledger::AccountBook& accounts) {
    const bool named = accounts.Active();
    std::vector<std::string> out;
    out.reserve(lines.size());
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        ledger::SplitLineInto(line, fields);
        // A text cell a spreadsheet would run as a formula (an imported 摘要 "=HYPERLINK(…)")
        // is written as text; an amount that reads as a number stays one.
        bool guarded = false;
        for (size_t k = 0; k < fields.size(); ++k) {
            if (k == 3 && ledger::ParseAmount(fields[k]))
                continue;
            std::string safe = ledger::SpreadsheetText(fields[k]);
            if (safe.size() != fields[k].size()) {
                fields[k] = std::move(safe);
                guarded = true;
            }
        }
        if (named && fields.size() > 1) {
            // The accounts by name, after the memo, in place of the numbers kept in the file.
            const std::string name =
                ledger::EntryAccountNames(accounts, fields[1], ledger::FieldsAfterMemo(fields));
            fields.resize(5);
            fields.push_back(ledger::SpreadsheetText(name));
            guarded = true;
        }
        auto field = [&](size_t k) { return k < fields.size() ? fields[k] : std::string(); };
        const int position = fields.size() > 1 ? categories.CategoryIndex(fields[1]) : -1;
        if (mode == ExportMode::SplitColumns) {
            std::vector<std::string> row = {field(0), field(1), field(2)};
            if (position < 0) {
                row.insert(row.end(), {std::string(), std::string(), field(3)});
            } else if (categories.IsIncome(position)) {
                row.insert(row.end(), {std::string(), field(3)});
            } else {
                row.insert(row.end(), {field(3), std::string()});
            }
            row.push_back(field(4));
            if (named)
                row.push_back(field(5));
            out.push_back(ledger::JoinLine(row));
            continue;
        }
        const bool negate = position >= 0 && fields.size() > 3 &&
                            categories.IsIncome(position) == (mode == ExportMode::IncomeNegative);
        if (!negate && !guarded) {
            out.push_back(line);  // exactly as read
            continue;
        }
        if (!negate) {
            out.push_back(ledger::JoinLine(fields));
            continue;
        }
        // The sign goes before the amount as read; one that is no number is text anyway.
        fields[3] = ledger::ParseAmount(fields[3]) ? "-" + fields[3]
                                                   : ledger::SpreadsheetText("-" + fields[3]);
        out.push_back(ledger::JoinLine(fields));
    }
    return out;
}

}  // namespace csvexport
