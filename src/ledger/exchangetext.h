#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// The rules of the exchange between the web service and the book: what the service keeps is
// what the import takes, so that a line the service would have refused never reaches a month
// file, whoever wrote the service.

// The fields of an entry as the service takes them, with their longest length in bytes.
struct ExchangeField {
    const char* key;      // the form's name
    const char* caption;  // as the user knows it
    size_t maxBytes;
};
inline constexpr ExchangeField kExchangeFields[] = {{"category", "費目", 64},
                                                    {"description", "摘要", 256},
                                                    {"amount", "金額", 16},
                                                    {"memo", "メモ", 256}};

// The largest reply the import takes; the service refuses to keep more for one ID.
inline constexpr size_t kMaxExchangeBytes = 10 * 1024 * 1024;

// Why a text cannot be kept, in Japanese (UTF-8); nullopt when it can: CP932 bytes that
// read back the same, no control characters, no HTML character references (a browser writes
// those for characters its form encoding lacks), at most maxBytes bytes.
std::optional<std::string> RefuseExchangeText(std::string_view cp932, size_t maxBytes);

// Whether text is an entry's identity as the service writes it in a sixth field: "s:" (the
// service's own sequence) or "u:" (what a phone sent) and 1 to 64 letters, digits, ".", "_"
// or "-", nothing a line's separators or quotes could take. A sixth field of any other form
// is no identity: the line is read as an older service's.
bool IsEntryIdentity(std::string_view text);

}  // namespace ledger
