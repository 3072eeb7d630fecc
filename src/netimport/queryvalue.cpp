/*
 * Percent-escapes CP932 bytes in two strengths, a light one for query parameters and a strict one
 * for form bodies, both through ByteToHex.
 */
#include "queryvalue.h"

namespace netimport {

std::string ByteToHex(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // High nibble then low nibble: 0x3F gives "%3f".
    return {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string EncodeQueryValue(std::string_view cp932) {
    std::string out;
    // The input length is only a lower bound, since each escaped byte takes three characters.
    out.reserve(cp932.size());
    for (char c : cp932) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 128 && c != '%' && c != '&' && c != '?')
            out += c;
        else
            out += ByteToHex(byte);
    }
    return out;
}

std::string EncodeFormValue(std::string_view cp932) {
    std::string out;
    for (char c : cp932) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') ||
                           (b >= 'A' && b <= 'Z') || b == '-' || b == '.' || b == '_' || b == '~';
        out += plain ? std::string(1, c) : ByteToHex(b);
    }
    return out;
}

}  // namespace netimport
