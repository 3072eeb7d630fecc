/*
 * Keeps a journal of the service entries already in the book, so that a kill during a write into a
 * month file can be recovered. Begin saves P lines carrying the month file's hash before the
 * write; Done then turns them into S lines, or Failed drops them. Load settles leftover P lines by
 * hashing the month file again and drops expired S lines. Each change rewrites the whole file
 * through Save.
 */
#include "netimport/seenentries.h"

#include "ledger/csvline.h"
#include "ledger/fileerror.h"
#include "ledger/textfile.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace netimport {
namespace {}  // namespace

ledger::Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string SeenEntries::FileHash(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ledger::ReadWholeFile(path);
    if (!bytes)
        return "-";
    // 64-bit FNV-1a offset basis and prime; the result is printed as 16 hex digits, so a missing
    // file ("-") never equals a hash.
    uint64_t hash = 14695981039346656037ull;
    for (char c : *bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

SeenEntries SeenEntries::Load(const std::filesystem::path& file, const ledger::MonthStore& store,
                              const ledger::Date& today) {
    SeenEntries seen;
    seen.file_ = file;
    seen.store_ = &store;
    seen.today_ = today;
    const std::string bytes = ledger::ReadWholeFile(file).value_or(std::string());
    // With kKeepDays at 400, an S line dated 401 days before today is dropped.
    const int oldest = ledger::DateNumber(today.AddDays(-kKeepDays));
    // The month files' hashes now, for the P lines of each month.
    std::map<std::string, std::string> hashNow;
    bool settled = false;
    for (const std::string& line : ledger::SplitTextLines(bytes)) {
        const std::vector<std::string> f = ledger::SplitLine(line);
        if (f.size() == 3 && f[0] == "S") {
            const std::optional<ledger::Date> when = ledger::ParseYyyymmdd(f[1]);
            // An S line whose date does not parse is kept and still counts as seen.
            if (when && ledger::DateNumber(*when) < oldest) {
                settled = true;  // old enough to forget
                continue;
            }
            seen.seen_.insert(f[2]);
            seen.lines_.push_back(line);
        } else if (f.size() == 4 && f[0] == "P") {
            settled = true;
            const std::optional<ledger::Date> month = ledger::ParseYyyymmdd(f[1] + "01");
            if (!month) {
                // No month of ours: kept as it was read, as any line not understood.
                seen.lines_.push_back(line);
                continue;
            }
            // A P line whose month file still has its recorded hash leaves nothing behind: that
            // write never happened, so the entry may be written again.
            auto [it, fresh] = hashNow.try_emplace(f[1]);
            // Each month file is hashed once, however many P lines name it.
            if (fresh)
                it->second = FileHash(store.MonthFilePath(*month));
            // The month file changed since: the write happened, the entry is in the book.
            if (it->second != f[2]) {
                seen.seen_.insert(f[3]);
                seen.lines_.push_back(ledger::JoinLine({"S", ledger::Yyyymmdd(today), f[3]}));
            }
        } else {
            seen.lines_.push_back(line);
        }
    }
    // Saved only when something expired or a P line was settled; otherwise the file is left as it
    // is.
    if (settled)
        seen.Save();
    return seen;
}

void SeenEntries::Begin(const ledger::Date& day, const std::vector<std::string>& identities) {
    pendingMonth_ = ledger::Yyyymm(day);
    // The hash is taken before the month file is written, so a later Load can tell whether that
    // write happened.
    pendingHash_ = FileHash(store_->MonthFilePath(day));
    pending_ = identities;
    Save();
}

void SeenEntries::Done() {
    for (const std::string& identity : pending_) {
        // An identity already seen gets no second S line.
        if (seen_.insert(identity).second)
            lines_.push_back(ledger::JoinLine({"S", ledger::Yyyymmdd(today_), identity}));
    }
    pending_.clear();
    Save();
}

void SeenEntries::Failed() {
    pending_.clear();
    Save();
}

void SeenEntries::Save() const {
    std::vector<std::string> lines = lines_;
    for (const std::string& identity : pending_)
        lines.push_back(ledger::JoinLine({"P", pendingMonth_, pendingHash_, identity}));
    ledger::WriteFileAtomic(file_, ledger::JoinLines(lines));
}

}  // namespace netimport
