/*
 * Checks text bound for the web service against the exchange rules and the form of an entry's
 * identity. RefuseExchangeText returns the first reason found, testing length, then control bytes,
 * then character references, then whether the bytes survive a CP932 round trip.
 */
#include "exchangetext.h"

#include "cp932.h"

namespace ledger {

std::optional<std::string> RefuseExchangeText(std::string_view cp932, size_t maxBytes) {
    if (cp932.size() > maxBytes)
        return "長すぎます（" + std::to_string(maxBytes) + " バイトまで）";
    for (char c : cp932) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "制御文字は使えません";
    }
    if (cp932.find("&#") != std::string_view::npos)
        return "Shift-JIS で書けない文字が含まれています";
    try {
        if (ToCp932(FromCp932(cp932)) != cp932)
            return "Shift-JIS の文字ではありません";
    } catch (const Cp932Error&) {
        // A byte that is not CP932 reads back as U+FFFD, which has no CP932 form.
        return "Shift-JIS の文字ではありません";
    }
    return std::nullopt;
}

bool IsEntryIdentity(std::string_view text) {
    // The length bounds are the two-byte prefix plus 1 to 64 characters: "s:" alone (2 bytes) is
    // refused, and "u:" with 65 characters (67 bytes) is refused.
    if (text.size() < 3 || text.size() > 66 || (text[0] != 's' && text[0] != 'u') || text[1] != ':')
        return false;
    for (char c : text.substr(2)) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace ledger
