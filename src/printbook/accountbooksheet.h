#pragma once

#include "output/printwindow.h"
#include "reports/accountbook.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace platform {
class Prompts;
}

namespace printbook {

// The account book of a month as a sheet: six columns, amounts to the right.
output::PrintSheet AccountBookSheet(const reports::AccountBook& book);

// 家計簿印刷: the account book of the accounting month `label` (its lines as ReadPeriodLines
// gives them) in the print preview, kept as a child of `window` between uses.
void PrintAccountBook(QWidget& window, const std::vector<std::string>& lines,
                      const ledger::CategoryList& categories, const ledger::AccountBook& accounts,
                      const ledger::Date& label, platform::Prompts& prompts);

}  // namespace printbook
