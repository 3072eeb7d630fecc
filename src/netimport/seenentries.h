#pragma once

#include "ledger/date.h"
#include "ledger/monthfile.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace netimport {

// The local calendar day now: the day an entry is noted as written into the book.
ledger::Date LocalToday();

// The identities of the service's entries that are in the book: "netseen.dat" beside the
// reply file (CP932, CR LF, written atomically). An entry whose identity is here is never
// written again, however often the service sends it; entries are never told apart by what
// they say, so two equal lunches from a phone are two entries.
//
//   S,yyyymmdd,identity        in the book since that day (kept kKeepDays)
//   P,yyyymm,hash,identity     being written into that month's file, which had `hash` before
//
// A P line is what a kill between the two writes leaves: when the file is read again, the
// month file tells whether its write happened (its bytes changed) or not. Lines of any other
// shape are kept as they were.
class SeenEntries {
public:
    static constexpr int kKeepDays = 400;

    // Reads the file and settles what a kill left. Throws ledger::FileError.
    static SeenEntries Load(const std::filesystem::path& file, const ledger::MonthStore& store,
                            const ledger::Date& today);

    bool Has(const std::string& identity) const { return seen_.count(identity) != 0; }
    // Before the month file of `day` is written with these entries: recorded as on their way.
    void Begin(const ledger::Date& day, const std::vector<std::string>& identities);
    // The write happened: the entries are in the book. Or it failed: they are not.
    void Done();
    void Failed();

    // FNV-1a of a month file's bytes, "-" for no file: what a P line compares.
    static std::string FileHash(const std::filesystem::path& path);

private:
    void Save() const;

    std::filesystem::path file_;
    const ledger::MonthStore* store_ = nullptr;
    ledger::Date today_;
    std::set<std::string> seen_;
    std::vector<std::string> lines_;  // S lines and kept lines, in order
    // The write under way.
    std::string pendingMonth_;
    std::string pendingHash_;
    std::vector<std::string> pending_;
};

}  // namespace netimport
