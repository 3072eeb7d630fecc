#include "textcompare.h"

#include "cp932.h"

namespace ledger {
namespace {

// One character folded to lower case, as a number: a single byte or lead * 256 + trail.
unsigned FoldedChar(std::string_view s, size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (IsDoubleByteAt(s, i)) {
        unsigned t = static_cast<unsigned char>(s[i + 1]);
        i += 2;
        if (b == 0x82 && t >= 0x60 && t <= 0x79)
            t += 0x21;  // Ａ-Ｚ -> ａ-ｚ
        if (b == 0x83 && t >= 0x9F && t <= 0xB6)
            t += 0x20;                              // Α-Ω -> α-ω
        if (b == 0x84 && t >= 0x40 && t <= 0x60) {  // А-Я -> а-я (0x7F is unused)
            t += 0x30;
            if (t >= 0x7F)
                ++t;
        }
        return b * 256u + t;
    }
    ++i;
    if (b >= 'A' && b <= 'Z')
        b = static_cast<unsigned char>(b + 32);
    return b;
}

// Half-width katakana 0xA1 to 0xDF as full-width CP932 characters (lead 0x81 or 0x83).
constexpr unsigned short kFullWidthKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

constexpr unsigned char kDakuten = 0xDE;
constexpr unsigned char kHandakuten = 0xDF;

// The full-width form of half-width kana `b` followed by voicing mark `mark` (0 for none),
// or 0 when the pair has no single full-width character.
unsigned VoicedKana(unsigned char b, unsigned char mark) {
    const unsigned plain = kFullWidthKana[b - 0xA1];
    if (b == 0xB3 && mark == kDakuten)
        return 0x8394;                           // ｳﾞ -> ヴ
    const bool kaToTo = b >= 0xB6 && b <= 0xC4;  // ｶ..ﾄ: the next code is the voiced one
    const bool haToHo = b >= 0xCA && b <= 0xCE;  // ﾊ..ﾎ: then the half-voiced one
    if (mark == kDakuten && (kaToTo || haToHo))
        return plain + 1;
    if (mark == kHandakuten && haToHo)
        return plain + 2;
    return 0;
}

void AppendDoubleByte(std::string& out, unsigned code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

}  // namespace

void AppendSearchFold(std::string& out, std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (IsDoubleByteAt(s, i)) {
            const auto t = static_cast<unsigned char>(s[i + 1]);
            i += 2;
            if (b == 0x82 && t >= 0x4F && t <= 0x58) {
                out += static_cast<char>('0' + (t - 0x4F));  // ０-９
            } else if (b == 0x82 && t >= 0x60 && t <= 0x79) {
                out += static_cast<char>('a' + (t - 0x60));  // Ａ-Ｚ
            } else if (b == 0x82 && t >= 0x81 && t <= 0x9A) {
                out += static_cast<char>('a' + (t - 0x81));  // ａ-ｚ
            } else {
                size_t j = i - 2;
                AppendDoubleByte(out, FoldedChar(s, j));  // other letters' case
            }
            continue;
        }
        ++i;
        if (b >= 0xA1 && b <= 0xDF) {
            if (i < s.size()) {
                const auto mark = static_cast<unsigned char>(s[i]);
                if (const unsigned voiced = VoicedKana(b, mark); voiced != 0) {
                    AppendDoubleByte(out, voiced);
                    ++i;
                    continue;
                }
            }
            AppendDoubleByte(out, kFullWidthKana[b - 0xA1]);
        } else if (b >= 'A' && b <= 'Z') {
            out += static_cast<char>(b + 32);
        } else {
            out += static_cast<char>(b);
        }
    }
}

std::string SearchFold(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 4);
    AppendSearchFold(out, cp932);
    return out;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned x = FoldedChar(a, i);
        unsigned y = FoldedChar(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding never changes a character's byte length, so texts of different lengths
    // never match, and equal bytes always do.
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    return CompareIgnoreCase(a, b) == 0;
}

}  // namespace ledger
