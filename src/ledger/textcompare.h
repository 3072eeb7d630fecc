#pragma once

#include <string>
#include <string_view>

namespace ledger {

// Text comparison on CP932 bytes that ignores letter case the way a Japanese system does:
// ASCII letters, full-width Latin letters (Ａ and ａ), and the full-width Greek and Cyrillic
// letters of CP932 each match their other case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Orders two texts by the same folding; negative, zero or positive. Texts that differ in
// letter case only are equal (zero): sorts that must keep an order among them are stable.
int CompareIgnoreCase(std::string_view a, std::string_view b);

// The text as the search compares it, CP932 in and out: letters in lower case, full-width
// letters and digits as ASCII, and half-width katakana (with a following voicing mark) as
// full-width. A card statement writes "ｽｰﾊﾟｰ" where a person types "スーパー" or "ＡＢＣ"
// where they type "abc". Line ends stay where they are: the folding never joins two lines.
void AppendSearchFold(std::string& out, std::string_view cp932);
std::string SearchFold(std::string_view cp932);

}  // namespace ledger
