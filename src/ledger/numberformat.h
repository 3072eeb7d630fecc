#pragma once

#include "amount.h"

#include <string>
#include <string_view>

namespace ledger {

// Formats an amount with a number pattern such as "#,0.##", "#,0", "#,##0", "0.0" or "#0.##":
// a comma anywhere in the integer part groups thousands, each '0' is a digit always shown,
// each '#' after the point a decimal shown only when it is not a trailing zero. The value is
// rounded to the pattern's decimals half away from zero, on the fixed-point value itself.
std::string FormatNumber(Amount value, std::string_view pattern);

// A total rounded to two decimals as the reports keep it (half away from zero): what
// "#0.##" shows, read back.
Amount RoundToCents(Amount total);

// An amount of money as every window shows it (UTF-8): `unit` (the yen sign, or nothing in
// a table of amounts) and the absolute value in `pattern`, with "▲ " in front when the value
// is negative and does not round to zero. "¥-23,870" and "▲ ¥23,870" side by side would read
// as two kinds of number.
std::string FormatSigned(Amount value, std::string_view pattern, std::string_view unit);

// The money text of the day page: FormatSigned with the yen sign and "#,0.##".
std::string FormatBalance(Amount total);

}  // namespace ledger
