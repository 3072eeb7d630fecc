/*
 * Reads statement cells into the ledger's forms: dates, Gregorian or Japanese era, as
 * ledger::Date, and amounts as signed plain decimals. The date parser first narrows full-width
 * digits and separators to ASCII, strips quotes, blanks and a trailing time, then tries each era
 * prefix, and otherwise accepts only digits, the separators and 年月日 before splitting out the
 * numbers. The amount parser handles the triangle minus and quotes itself and leaves the rest to
 * the ledger's NormalizeTypedAmount.
 */
#include "statement/statementformats.h"

#include "ledger/amount.h"
#include "ledger/typedamount.h"

#include <array>
#include <charconv>
#include <vector>

namespace statement {
namespace {

// Full-width digits and separators as ASCII; other text unchanged.
std::string Narrow(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Only a full-width digit or one of the three separators consumes three bytes. Every other
    // byte, including those of other multi-byte characters, is copied one at a time, so such text
    // passes through unchanged.
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // U+FF10..U+FF19 (０-９) are EF BC 90..99; ／ EF BC 8F, － EF BC 8D, ． EF BC 8E.
        if (b == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            const auto c = static_cast<unsigned char>(utf8[i + 2]);
            if (c >= 0x90 && c <= 0x99) {
                // The third byte's offset from 0x90 is the digit, e.g. 0x93 gives '3'.
                out += static_cast<char>('0' + (c - 0x90));
                i += 3;
                continue;
            }
            if (c == 0x8F || c == 0x8D || c == 0x8E) {
                out += c == 0x8F ? '/' : c == 0x8D ? '-' : '.';
                i += 3;
                continue;
            }
        }
        out += utf8[i++];
    }
    return out;
}

// The numbers of a text, and whether it holds anything but digits, the separators and the
// markers given.
std::vector<std::string_view> Numbers(std::string_view s) {
    // Returns only the runs of ASCII digits; UTF-8 multi-byte characters never contain digit
    // bytes, so "令和6年" yields just "6".
    std::vector<std::string_view> parts;
    size_t i = 0;
    // Each pass skips non-digits, then takes a maximal digit run; e.g. "2024/12/10" gives "2024",
    // "12", "10".
    while (i < s.size()) {
        while (i < s.size() && (s[i] < '0' || s[i] > '9'))
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i > start)
            parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// The whole text must parse; -1 when it is empty, holds anything but digits, or is too large for
// int.
int ToInt(std::string_view digits) {
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return error == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

// Years outside 1..9999 are refused besides the IsValid check; e.g. yyyymmdd "00001231" gives year
// 0 and nullopt.
std::optional<ledger::Date> Real(int year, int month, int day) {
    const ledger::Date d{year, month, day};
    if (year < 1 || year > 9999 || !d.IsValid())
        return std::nullopt;
    return d;
}

struct Era {
    const char* latin;
    const char* kanji;
    int firstYear;  // the Gregorian year of its first year
};
// Tried in this order; each prefix is matched as a start-of-text test.
constexpr std::array<Era, 4> kEras = {{
    {"R", "令和", 2019},
    {"H", "平成", 1989},
    {"S", "昭和", 1926},
    {"T", "大正", 1912},
}};

}  // namespace

std::optional<ledger::Date> ParseStatementDate(std::string_view utf8) {
    std::string s = Narrow(utf8);
    // Blanks around, and a time after the date, go.
    const size_t first = s.find_first_not_of(" \t\"");
    if (first == std::string::npos)
        return std::nullopt;
    s.erase(0, first);
    // Only a blank or 'T' at position 6 or later ends the date, so "2024-12-10T13:05" keeps its
    // date while the era letter T at the start is never taken for a time separator.
    if (const size_t blank = s.find_first_of(" \tT"); blank != std::string::npos && blank >= 6)
        s.erase(blank);
    while (!s.empty() && (s.back() == '"' || s.back() == ' '))
        s.pop_back();

    // An era: its letter or its name, then the year (元 for 1).
    for (const Era& era : kEras) {
        for (std::string_view prefix : {std::string_view(era.latin), std::string_view(era.kanji)}) {
            // A one-letter Latin prefix also matches in lower case: the prefix plus the ASCII case
            // offset, so "r6.12.10" reads like "R6.12.10".
            const bool lower = prefix.size() == 1 && !s.empty() &&
                               s[0] == static_cast<char>(prefix[0] + ('a' - 'A'));
            if (s.rfind(prefix, 0) != 0 && !lower)
                continue;
            std::string rest = s.substr(prefix.size());
            // 元 for the first year becomes 1, so 令和元年5月1日 reads as year 1 of the era.
            if (rest.rfind("元", 0) == 0)
                rest.replace(0, std::string("元").size(), "1");
            const std::vector<std::string_view> n = Numbers(rest);
            // Once a prefix matches, the rest must start with a digit and hold exactly three
            // numbers; any failure is final and no other era or plain form is tried.
            if (n.size() != 3 || rest.empty() || rest[0] < '0' || rest[0] > '9')
                return std::nullopt;
            const int year = ToInt(n[0]);
            if (year < 1 || year > 99)
                return std::nullopt;
            // e.g. H31/4/30 gives 1989 + 31 - 1 = 2019, April 30.
            return Real(era.firstYear + year - 1, ToInt(n[1]), ToInt(n[2]));
        }
    }
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return std::nullopt;
    // Only digits and the separators of a date.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.') {
            ++i;
            continue;
        }
        bool kanji = false;
        for (std::string_view mark : {"年", "月", "日"}) {
            if (std::string_view(s).substr(i, mark.size()) == mark) {
                i += mark.size();
                kanji = true;
                break;
            }
        }
        if (!kanji)
            return std::nullopt;
    }
    const std::vector<std::string_view> n = Numbers(s);
    // Eight digits with nothing else read as yyyymmdd, e.g. 20241210; the size test against the
    // whole text rules out any separator.
    if (n.size() == 1 && n[0].size() == 8 && n[0].size() == s.size())
        return Real(ToInt(n[0].substr(0, 4)), ToInt(n[0].substr(4, 2)), ToInt(n[0].substr(6, 2)));
    // Otherwise a four-digit year with a month and day of at most two digits each, with any mix of
    // separators; a two-digit year such as 24/12/10 is refused.
    if (n.size() == 3 && n[0].size() == 4 && n[1].size() <= 2 && n[2].size() <= 2)
        return Real(ToInt(n[0]), ToInt(n[1]), ToInt(n[2]));
    return std::nullopt;
}

std::optional<std::string> ParseStatementAmount(std::string_view utf8) {
    std::string s(utf8);
    // △ and ▲ (a triangle before a number marks it negative in Japanese accounts).
    bool negative = false;
    for (std::string_view triangle : {"△", "▲"}) {
        const size_t at = s.find(triangle);
        // A triangle counts only when it is the first character after blanks and quotes; erasing
        // up to its end drops those too. A triangle later in the text is left in place.
        if (at != std::string::npos && s.find_first_not_of(" \t\"") == at) {
            s.erase(0, at + triangle.size());
            negative = true;
        }
    }
    while (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '"')
        s.pop_back();
    std::string plain = ledger::NormalizeTypedAmount(s);
    // Any 'e' or 'E' refuses the text, so an exponent form such as "1e3" is no amount.
    if (plain.empty() || !ledger::IsDecimalNumber(plain) ||
        plain.find_first_of("eE") != std::string::npos) {
        return std::nullopt;
    }
    // A leading plus is dropped so a positive amount is stored unsigned.
    if (plain.front() == '+')
        plain.erase(0, 1);
    if (negative) {
        // A triangle on text that already normalizes to a negative is refused rather than turned
        // positive.
        if (plain.front() == '-')
            return std::nullopt;  // two minus signs
        plain.insert(0, "-");
    }
    return plain;
}

}  // namespace statement
