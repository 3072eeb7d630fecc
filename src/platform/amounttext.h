#pragma once

#include <QString>

#include <optional>
#include <string>

namespace platform {

// Why an amount was refused, shown beside its cell.
inline const QString kAmountRefused = QStringLiteral("金額は数字で入力してください");

// The amount to store for text typed or pasted into a 金額 cell: separators, yen signs and
// full-width digits made plain ("￥１，２８０" gives "1280"). nullopt when what remains is not
// a number; an empty text is no amount either.
std::optional<QString> AmountToStore(const QString& typed);

// A stored amount as the grid shows it: a plain number with thousands separators, and below
// zero with "▲ " as the balances ("1280" shows "1,280", "-12345.5" shows "▲ 12,345.5"). Any other
// text is shown as it is stored, so what is not a number is not made to look like one.
QString AmountForDisplay(const QString& stored);

// The budget kept for text typed into a budget cell: nullopt for no budget (an empty cell);
// `refused` set for text that is no amount of 0 or more. Amounts as the day page takes them.
std::optional<std::string> TypedBudget(const QString& typed, bool& refused);
inline const QString kBudgetRefused = QStringLiteral("予算は0以上の数字で入力してください");

}  // namespace platform
