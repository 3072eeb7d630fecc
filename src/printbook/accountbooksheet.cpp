/*
 * Turns a month's account book into a print sheet and shows it in the print preview. Cells are
 * converted string by string, and the column widths and alignment are fixed for six columns.
 * PrintAccountBook builds the book from ledger lines and hands the sheet to a print window that is
 * looked up or made under the name "printform".
 */
#include "printbook/accountbooksheet.h"

#include "platform/objectnames.h"

namespace printbook {
namespace {

constexpr int kColumnWidths[] = {85, 85, 85, 85, 85, 253};

}  // namespace

output::PrintSheet AccountBookSheet(const reports::AccountBook& book) {
    output::PrintSheet sheet;
    sheet.title = QString::fromStdString(book.title);
    for (const reports::AccountBook::Row& row : book.rows) {
        std::vector<QString> cells;
        for (const std::string& cell : row)
            cells.push_back(QString::fromStdString(cell));
        sheet.cells.push_back(std::move(cells));
    }
    sheet.columnWidths.assign(std::begin(kColumnWidths), std::end(kColumnWidths));
    // One flag per entry of kColumnWidths; only the fourth and fifth columns are right-aligned.
    sheet.rightAligned = {false, false, false, true, true, false};  // 支出, 収入
    return sheet;
}

void PrintAccountBook(QWidget& window, const std::vector<std::string>& lines,
                      const ledger::CategoryList& categories, const ledger::AccountBook& accounts,
                      const ledger::Date& label, platform::Prompts& prompts) {
    platform::ChildOnFirstUse<output::PrintWindow>(window, "printform", [&] {
        return new output::PrintWindow(prompts, &window);
    }).Run(AccountBookSheet(reports::BuildAccountBook(lines, categories, label, accounts)));
}

}  // namespace printbook
