#pragma once

#include "ledger/categorylist.h"
#include "ledger/monthfile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace netimport {

// The entries from the service that could not be written as they stood (HeldFile beside the
// reply), and the user's decisions on them. Nothing here is dropped: a line stays held until
// it is written or the user keeps it.
struct HeldEntry {
    std::string line;                 // as received (CP932)
    std::vector<std::string> fields;  // 日付, 費目, 摘要, 金額, メモ
    std::string identity;             // the service's identity, or empty
    std::string reason;               // why it is held now (UTF-8)
    bool canWriteAsIs = false;        // its date is a day, so it has a place in the book
};

// The held lines as they read now (a category added since may have made one writable).
// Throws ledger::FileError.
std::vector<HeldEntry> ReadHeld(const std::filesystem::path& replyFile,
                                const ledger::CategoryList& categories);

// What to do with a held entry.
struct HeldDecision {
    enum class Kind { Keep, WriteAsIs, MapTo };
    Kind kind = Kind::Keep;
    int category = -1;      // MapTo: the list position of the category to write it with
    bool remember = false;  // MapTo: the same 費目 text goes to that category from now on
};

struct HeldOutcome {
    int written = 0;
    int kept = 0;
    std::vector<std::string> failures;  // path and reason of what could not be written
};

// Writes the entries decided on (an entry with an identity once only, as the merge does),
// removes them from the held file, and records the remembered categories (MapFile). Throws
// ledger::FileError when the held file cannot be read or written.
HeldOutcome ResolveHeld(const std::filesystem::path& replyFile, const ledger::MonthStore& store,
                        const ledger::CategoryList& categories, const std::vector<HeldEntry>& held,
                        const std::vector<HeldDecision>& decisions);

// Adds to a file of lines (CP932, CR LF, written atomically) those of `lines` it does not
// hold yet, in their order. Throws ledger::FileError.
void AddLinesNotThere(const std::filesystem::path& file, const std::vector<std::string>& lines);

// "netmap.dat" beside the reply: "費目 as sent,費目 of the list" lines (CP932, CR LF), which the
// merge applies to a 費目 not in the list.
std::filesystem::path MapFile(const std::filesystem::path& replyFile);
// The 費目 as sent mapped to the list's, as remembered (the last word on a 費目 counts).
// Throws ledger::FileError.
std::map<std::string, std::string> ReadCategoryMap(const std::filesystem::path& replyFile);

}  // namespace netimport
