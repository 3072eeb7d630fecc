/*
 * Handles the entries the network import held back, and the category mappings the user chose to
 * remember, in files beside the reply file. ReadHeld parses each held line into five fields and an
 * optional identity. ResolveHeld applies the user's decisions: each writable entry is appended to
 * its day under SeenEntries bookkeeping, and every entry not written is rewritten as the new held
 * file.
 */
#include "netimport/heldentries.h"

#include "ledger/csvline.h"
#include "ledger/date.h"
#include "ledger/exchangetext.h"
#include "ledger/fileerror.h"
#include "ledger/textcompare.h"
#include "ledger/textfile.h"
#include "netimport/netimport.h"
#include "netimport/seenentries.h"

#include <set>

namespace netimport {

void AddLinesNotThere(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    // A missing file reads as empty, so the first call creates it. Existing lines keep their order
    // and new ones go to the end. Only lines already in the file are checked, so a line repeated
    // within lines is added each time.
    std::vector<std::string> kept =
        ledger::SplitTextLines(ledger::ReadWholeFile(file).value_or(std::string()));
    const std::set<std::string> before(kept.begin(), kept.end());
    for (const std::string& line : lines) {
        if (!before.count(line))
            kept.push_back(line);
    }
    ledger::WriteFileAtomic(file, ledger::JoinLines(kept));
}

std::filesystem::path MapFile(const std::filesystem::path& replyFile) {
    return replyFile.parent_path() / "netmap.dat";
}

std::map<std::string, std::string> ReadCategoryMap(const std::filesystem::path& replyFile) {
    std::map<std::string, std::string> map;
    const std::string bytes = ledger::ReadWholeFile(MapFile(replyFile)).value_or(std::string());
    for (const std::string& line : ledger::SplitTextLines(bytes)) {
        const std::vector<std::string> f = ledger::SplitLine(line);
        // Only lines with exactly two fields count, and a later line for the same first field
        // replaces an earlier one.
        if (f.size() == 2)
            map[f[0]] = f[1];
    }
    return map;
}

std::vector<HeldEntry> ReadHeld(const std::filesystem::path& replyFile,
                                const ledger::CategoryList& categories) {
    std::vector<HeldEntry> held;
    const std::string bytes = ledger::ReadWholeFile(HeldFile(replyFile)).value_or(std::string());
    for (const std::string& line : ledger::SplitTextLines(bytes)) {
        HeldEntry e;
        e.line = line;
        e.fields = ledger::SplitLine(line);
        if (e.fields.size() >= 6 && ledger::IsEntryIdentity(e.fields[5]))
            e.identity = e.fields[5];
        // The identity is read before this cut. Fields past the fifth are dropped and short lines
        // are padded with empty fields, so fields[0] to fields[4] always exist.
        e.fields.resize(5);
        e.canWriteAsIs = ledger::ParseYyyymmdd(e.fields[0]).has_value();
        e.reason = WhyHeld(e.fields, categories).value_or("書き込めます");
        held.push_back(std::move(e));
    }
    return held;
}

HeldOutcome ResolveHeld(const std::filesystem::path& replyFile, const ledger::MonthStore& store,
                        const ledger::CategoryList& categories, const std::vector<HeldEntry>& held,
                        const std::vector<HeldDecision>& decisions) {
    HeldOutcome outcome;
    SeenEntries seen = SeenEntries::Load(SeenFile(replyFile), store, LocalToday());
    std::vector<std::string> stillHeld;
    std::vector<std::string> remembered;
    for (size_t k = 0; k < held.size(); ++k) {
        const HeldEntry& e = held[k];
        // Decisions pair with held entries by index; an entry past the end of decisions gets a
        // default HeldDecision.
        const HeldDecision d = k < decisions.size() ? decisions[k] : HeldDecision{};
        const std::optional<ledger::Date> day = ledger::ParseYyyymmdd(e.fields[0]);
        const bool writes = day && (d.kind == HeldDecision::Kind::WriteAsIs ||
                                    (d.kind == HeldDecision::Kind::MapTo && d.category >= 0 &&
                                     d.category < categories.size()));
        if (!writes) {
            stillHeld.push_back(e.line);
            ++outcome.kept;
            continue;
        }
        ledger::DayRow row{e.fields[1], e.fields[2], e.fields[3], e.fields[4]};
        if (d.kind == HeldDecision::Kind::MapTo) {
            // MapTo replaces the category cell with the chosen category's name. With remember, the
            // original cell paired with that name is saved to the map file.
            row[0] = categories.Name(d.category);
            if (d.remember)
                remembered.push_back(ledger::JoinLine({e.fields[1], row[0]}));
        }
        if (!e.identity.empty() && seen.Has(e.identity))
            continue;  // in the book already: it leaves the held file
        try {
            if (!e.identity.empty())
                seen.Begin(*day, {e.identity});
            store.AppendToDay(*day, {row}, false);
            if (!e.identity.empty())
                seen.Done();
            ++outcome.written;
        } catch (const ledger::FileError& err) {
            if (!e.identity.empty()) {
                try {
                    // An error while recording Failed is swallowed, so the append's own error is
                    // the one reported.
                    seen.Failed();
                } catch (const ledger::FileError&) {
                }
            }
            outcome.failures.push_back(err.what());
            stillHeld.push_back(e.line);
            ++outcome.kept;
        }
    }
    // The held file is rewritten even when nothing is left, which leaves it empty.
    ledger::WriteFileAtomic(HeldFile(replyFile), ledger::JoinLines(stillHeld));
    if (!remembered.empty())
        AddLinesNotThere(MapFile(replyFile), remembered);
    return outcome;
}

}  // namespace netimport
