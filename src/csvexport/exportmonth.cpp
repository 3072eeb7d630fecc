/*
 * Exports one accounting month. It gets the layout from a CsvSaveDialog that ChildOnFirstUse
 * returns under the name saveform, and converts the lines with ExportLines. The lines are joined
 * with CRLF endings and passed to SaveCsvFile under a name made from Yyyymm plus .csv. A cancelled
 * dialog returns an empty ExportResult, and nothing is saved.
 */
#include "csvexport/exportmonth.h"

#include "csvexport/csvexport.h"
#include "csvexport/csvsavedialog.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"

namespace csvexport {

ExportResult ExportMonth(QWidget& window, const ledger::AccountingMonth& span,
                         const std::vector<std::string>& lines,
                         const ledger::CategoryList& categories,
                         const ledger::AccountBook& accounts, platform::Prompts& prompts) {
    CsvSaveDialog& options = platform::ChildOnFirstUse<CsvSaveDialog>(
        window, "saveform", [&] { return new CsvSaveDialog(prompts, &window); });
    const std::optional<ExportMode> mode =
        options.Ask(QStringLiteral("%1月分をcsvファイルに書き出します。").arg(span.label.month));
    if (!mode)
        return {};
    std::string bytes;
    for (const std::string& line : ExportLines(lines, categories, *mode, accounts))
        bytes += line + "\r\n";
    return output::SaveCsvFile(
        window, prompts,
        QString::fromStdString(ledger::Yyyymm(span.label)) + QStringLiteral(".csv"), bytes);
}

}  // namespace csvexport
