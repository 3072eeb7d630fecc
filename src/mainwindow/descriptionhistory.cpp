/*
 * Builds and caches, per category, the descriptions found in the data folder's .csv files.
 * UsedWith first takes a snapshot of every file's name, size and write time with Look. It calls
 * Read to rebuild uses_ only when nothing has been read yet or the snapshot differs from seen_. It
 * then merges the categories that differ only in letter case and ranks their descriptions.
 */
#include "mainwindow/descriptionhistory.h"

#include "ledger/csvline.h"
#include "ledger/date.h"
#include "ledger/fileerror.h"
#include "ledger/textcompare.h"
#include "ledger/textfile.h"

#include <algorithm>
#include <system_error>

namespace mainwindow {

DescriptionHistory::DescriptionHistory(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

std::vector<DescriptionHistory::Seen> DescriptionHistory::Look() const {
    std::vector<Seen> files;
    std::error_code ec;
    // If the folder cannot be listed, ec is set and the loop yields no files; a later call then
    // finds a changed snapshot and rebuilds from nothing.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_, ec)) {
        if (entry.path().extension() != ".csv" || !entry.is_regular_file(ec))
            continue;
        Seen seen;
        seen.name = entry.path().filename().string();
        seen.size = entry.file_size(ec);
        // The raw clock tick count is only compared for equality, never read as a time.
        seen.modified = entry.last_write_time(ec).time_since_epoch().count();
        files.push_back(std::move(seen));
    }
    // Sorting by name makes the comparison with seen_ independent of the order in which the
    // directory lists its entries.
    std::sort(files.begin(), files.end(),
              [](const Seen& a, const Seen& b) { return a.name < b.name; });
    return files;
}

void DescriptionHistory::Read(const std::vector<Seen>& files) {
    // Each read rebuilds everything, so descriptions from deleted files or removed lines
    // disappear.
    uses_.clear();
    std::vector<std::string_view> fields;
    std::string scratch;
    for (const Seen& file : files) {
        std::optional<std::string> bytes;
        try {
            bytes = ledger::ReadWholeFile(dataFolder_ / file.name);
        } catch (const ledger::FileError&) {
            continue;
        }
        if (!bytes)
            continue;
        ledger::ForEachLine(*bytes, [&](std::string_view line) {
            if (!ledger::StartsWithPlainDate(line))
                return;
            // Only the first three fields are split; lines without a category or description are
            // ignored.
            ledger::SplitLineViews(line, fields, scratch, 3);
            if (fields.size() < 3 || fields[1].empty() || fields[2].empty())
                return;
            // The key keeps the category's letter case as written in the file; the
            // case-insensitive merge happens later in UsedWith.
            Use& use = uses_[std::string(fields[1])][std::string(fields[2])];
            ++use.count;
            // The first eight characters are parsed as yyyymmdd, and lastDate keeps the largest
            // value seen.
            use.lastDate = std::max(use.lastDate, *ledger::ParseInt(line.substr(0, 8)));
        });
    }
}

std::vector<std::string> DescriptionHistory::UsedWith(std::string_view category) {
    std::vector<Seen> files = Look();
    // A rebuild happens on the first call, or when any file was added, removed, resized or
    // rewritten since the last read.
    if (!read_ || files != seen_) {
        Read(files);
        seen_ = std::move(files);
        read_ = true;
    }
    // A category written in another letter case is the same category.
    std::map<std::string, Use> merged;
    for (const auto& [name, descriptions] : uses_) {
        if (!ledger::EqualsIgnoreCase(name, category))
            continue;
        for (const auto& [text, use] : descriptions) {
            Use& m = merged[text];
            m.count += use.count;
            m.lastDate = std::max(m.lastDate, use.lastDate);
        }
    }
    std::vector<std::pair<std::string, Use>> ranked(merged.begin(), merged.end());
    // For example, a text used 3 times ranks before one used twice, and of two texts used 3 times
    // the one with the later lastDate comes first. stable_sort leaves full ties in the map's byte
    // order of the text.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second.count != b.second.count)
            return a.second.count > b.second.count;
        return a.second.lastDate > b.second.lastDate;
    });
    std::vector<std::string> out;
    out.reserve(ranked.size());
    for (auto& [text, use] : ranked)
        out.push_back(std::move(text));
    return out;
}

}  // namespace mainwindow
