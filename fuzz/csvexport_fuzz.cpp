// The CSV export: one line out for each line in, in every layout; a line the signed layouts
// leave alone is written exactly as read, and a changed one only gains its sign and the
// guard that keeps a spreadsheet from running a cell as a formula.

#include "fuzzsupport.h"

#include "csvexport/csvexport.h"

#include "ledger/amount.h"
#include "ledger/csvline.h"
#include "ledger/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ledger::CategoryList& categories = fuzzsupport::Categories();
    const std::vector<std::string> lines = ledger::SplitTextLines(fuzzsupport::AsText(data, size));
    for (auto mode : {csvexport::ExportMode::ExpenseNegative, csvexport::ExportMode::IncomeNegative,
                      csvexport::ExportMode::SplitColumns}) {
        const std::vector<std::string> out = csvexport::ExportLines(lines, categories, mode);
        FUZZ_CHECK(out.size() == lines.size());
        if (mode == csvexport::ExportMode::SplitColumns)
            continue;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (out[k] == lines[k])
                continue;
            std::vector<std::string> before = ledger::SplitLine(lines[k]);
            const std::vector<std::string> after = ledger::SplitLine(out[k]);
            // Joined again, a last empty field (of several) reads as missing: the same.
            if (after.size() + 1 == before.size() && before.back().empty())
                before.pop_back();
            FUZZ_CHECK(after.size() == before.size());
            // Every text cell is the one read, guarded against a spreadsheet's formulas; the
            // amount stays a number or is guarded too, and may gain its sign.
            for (size_t f = 0; f < before.size(); ++f) {
                if (f != 3) {
                    FUZZ_CHECK(after[f] == ledger::SpreadsheetText(before[f]));
                    continue;
                }
                const std::string kept =
                    ledger::ParseAmount(before[f]) ? before[f] : ledger::SpreadsheetText(before[f]);
                const std::string signed_ =
                    ledger::ParseAmount(kept) ? "-" + kept : ledger::SpreadsheetText("-" + kept);
                FUZZ_CHECK(after[f] == kept || after[f] == signed_);
            }
        }
    }
    return 0;
}
