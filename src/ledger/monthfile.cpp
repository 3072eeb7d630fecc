/*
 * Reads and rewrites the month files, yyyymm.csv in the data folder, whose lines each end in CR LF
 * and begin with the day's yyyymmdd. Day reads pick out lines by their first field. Every write
 * builds the whole month text and hands it to WriteMonth, which replaces the file atomically and
 * raises the shared revision counters. When a journal is set, each write records DayChange lists
 * of a day's lines before and after. CheckStep and ApplyStep later compare those lists with the
 * files and replay them for undo and redo. The span readers open at most two month files and keep
 * lines by date number.
 */
#include "monthfile.h"

#include "csvline.h"
#include "textcompare.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ledger {
namespace {

// Whether the line's first field is `key` (eight digits).
bool FirstFieldIs(std::string_view line, std::string_view key, std::string& scratch) {
    // When StartsWithPlainDate holds, the key is compared with the first eight bytes without
    // parsing. Otherwise the first field is parsed, with scratch as its buffer.
    if (StartsWithPlainDate(line))
        return line.substr(0, 8) == key;
    return FirstFieldView(line, scratch) == key;
}

// The line's first field as an integer, as the span readers compare dates.
std::optional<int> LineDate(std::string_view line, std::string& scratch) {
    // The eight digits are added up directly, so "20240305,..." gives 20240305. Other lines go
    // through ParseInt and give nullopt when the first field is not an integer.
    if (StartsWithPlainDate(line)) {
        int n = 0;
        for (size_t k = 0; k < 8; ++k)
            n = n * 10 + (line[k] - '0');
        return n;
    }
    return ParseInt(FirstFieldView(line, scratch));
}

// Whether `text` (lines each ended by CR LF) holds exactly `lines`.
bool SameLines(const std::vector<std::string_view>& lines, std::string_view text) {
    // Each line must be followed by CR LF, and the text must end right after the last one. For
    // example, {"a","b"} matches "a\r\nb\r\n" but not "a\r\nb\r\nc\r\n", and an empty list matches
    // only empty text.
    size_t at = 0;
    for (std::string_view line : lines) {
        if (text.substr(at, line.size()) != line || text.substr(at + line.size(), 2) != "\r\n")
            return false;
        at += line.size() + 2;
    }
    return at == text.size();
}

}  // namespace

MonthStore::MonthStore(std::filesystem::path dataFolder, SyncMode sync)
    : dataFolder_(std::move(dataFolder)),
      sync_(sync),
      revisions_(std::make_shared<MonthRevisions>()) {}

std::filesystem::path MonthStore::MonthFilePath(const Date& date) const {
    return dataFolder_ / (Yyyymm(date) + ".csv");
}

// Field 0 is the day key. Fields 1 up to the cell count fill the cells, and any fields after them
// go to more. The read line is kept, so EntryLine can write it back unchanged.
std::vector<DayEntry> DayEntriesIn(std::string_view monthBytes, const std::string& dayKey) {
    std::vector<DayEntry> entries;
    std::string scratch;
    std::vector<std::string> fields;
    ForEachLine(monthBytes, [&](std::string_view line) {
        if (!FirstFieldIs(line, dayKey, scratch))
            return;
        SplitLineInto(line, fields);
        DayEntry entry;
        // A line with fewer fields leaves the remaining cells empty.
        for (size_t k = 0; k < entry.cells.size() && k + 1 < fields.size(); ++k)
            entry.cells[k] = fields[k + 1];
        if (fields.size() > entry.cells.size() + 1)
            entry.more.assign(fields.begin() + static_cast<long>(entry.cells.size()) + 1,
                              fields.end());
        entry.line = line;
        entries.push_back(std::move(entry));
    });
    return entries;
}

// Returns nullopt when the day would come out the same. Otherwise it returns the month's other
// lines in their order, followed by the day's new lines.
std::optional<std::string> ReplaceDayLines(std::string_view monthBytes, const std::string& dayKey,
                                           const std::vector<DayEntry>& entries) {
    std::string scratch;
    std::vector<std::string_view> oldDay;
    ForEachLine(monthBytes, [&](std::string_view line) {
        if (FirstFieldIs(line, dayKey, scratch))
            oldDay.push_back(line);
    });
    std::string dayLines;
    for (const DayEntry& entry : entries) {
        // An entry that EntryLine refuses, such as a new row without a first or third cell, is
        // dropped from the day.
        if (std::optional<std::string> line = EntryLine(dayKey, entry))
            dayLines.append(*line).append("\r\n");
    }
    // A day whose lines the file already holds, the same and in the same order, is not
    // written again: leaving a page that was only looked at costs no write and no wait for
    // the disk. (Written, the day's lines would move to the end of the file; where they
    // stand changes nothing for any reader.)
    if (SameLines(oldDay, dayLines))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(monthBytes.size() + dayLines.size());
    // A second pass copies every line of other days, restoring the CR LF that ForEachLine strips.
    ForEachLine(monthBytes, [&](std::string_view line) {
        if (!FirstFieldIs(line, dayKey, scratch))
            bytes.append(line).append("\r\n");
    });
    bytes += dayLines;
    return bytes;
}

std::vector<DayEntry> MonthStore::LoadDayEntries(const Date& date) const {
    std::optional<std::string> bytes = ReadWholeFile(MonthFilePath(date));
    if (!bytes)
        return {};
    return DayEntriesIn(*bytes, Yyyymmdd(date));
}

std::vector<DayRow> MonthStore::LoadDayRows(const Date& date) const {
    std::vector<DayRow> rows;
    for (DayEntry& entry : LoadDayEntries(date))
        rows.push_back(std::move(entry.cells));
    return rows;
}

void MonthStore::SaveDayRows(const Date& date, const std::vector<DayRow>& rows) const {
    std::vector<DayEntry> entries;
    entries.reserve(rows.size());
    for (const DayRow& row : rows)
        entries.push_back({row, {}, {}});
    SaveDayEntries(date, entries);
}

// A loaded entry is returned exactly as read, so its quoting and any extra fields survive. A new
// entry is built from the day key, four cells and then more, and needs cells 0 and 2.
std::optional<std::string> EntryLine(const std::string& dayKey, const DayEntry& entry) {
    if (!entry.line.empty())
        return entry.line;
    const DayRow& row = entry.cells;
    if (row[0].empty() || row[2].empty())
        return std::nullopt;
    std::vector<std::string> fields{dayKey, row[0], row[1], row[2], row[3]};
    fields.insert(fields.end(), entry.more.begin(), entry.more.end());
    return JoinLine(fields);
}

int MonthStore::AppendToDay(const Date& date, const std::vector<DayRow>& rows,
                            bool skipIdentical) const {
    std::vector<DayEntry> day = LoadDayEntries(date);
    // Each row the day held matches one identical row at most: two equal rows received
    // (two coffees of the same price) stand for two entries, and only as many as the day
    // already holds are taken as already there.
    const size_t before = day.size();
    std::vector<bool> matched(before, false);
    int added = 0;
    for (const DayRow& row : rows) {
        if (skipIdentical) {
            // The search finds the first unmatched held row equal to this one. For example, if the
            // day holds two identical rows and three are received, two match and one is added.
            // Rows added here lie past `before`, so they never absorb a later received row.
            size_t k = 0;
            while (k < before && (matched[k] || day[k].cells != row))
                ++k;
            if (k < before) {
                matched[k] = true;
                continue;
            }
        }
        day.push_back(DayEntry{row, {}, {}});
        ++added;
    }
    // When every row was already there, nothing is written.
    if (added > 0)
        SaveDayEntries(date, day);
    return added;
}

int MonthStore::AppendToDays(const std::map<Date, std::vector<DayRow>>& days,
                             bool skipIdentical) const {
    std::map<Date, std::vector<DayEntry>> entries;
    for (const auto& [date, rows] : days) {
        std::vector<DayEntry>& day = entries[date];
        day.reserve(rows.size());
        for (const DayRow& row : rows)
            day.push_back(DayEntry{row, {}, {}});
    }
    return AppendEntriesToDays(entries, skipIdentical);
}

int MonthStore::AppendEntriesToDays(const std::map<Date, std::vector<DayEntry>>& days,
                                    bool skipIdentical) const {
    int added = 0;
    std::string scratch;
    std::vector<std::string> fields;
    // The map orders dates by year, month and day, so each month's days are adjacent. Each run of
    // one month costs one read and one write.
    for (auto first = days.begin(); first != days.end();) {
        auto end = first;
        while (end != days.end() && end->first.year == first->first.year &&
               end->first.month == first->first.month) {
            ++end;
        }
        // The month's other lines stay where they are; each day named moves to the end with
        // its rows after its old lines, in date order.
        std::map<std::string, std::vector<std::string_view>> dayLines;
        // Creating each named day's slot up front lets the read below gather those days' old lines
        // instead of copying them through.
        for (auto it = first; it != end; ++it)
            dayLines[Yyyymmdd(it->first)];
        const std::filesystem::path path = MonthFilePath(first->first);
        const std::optional<std::string> old = ReadWholeFile(path);
        std::string bytes;
        bytes.reserve(old ? old->size() + 4096 : 4096);
        if (old) {
            ForEachLine(*old, [&](std::string_view line) {
                const std::string_view key =
                    StartsWithPlainDate(line) ? line.substr(0, 8) : FirstFieldView(line, scratch);
                const auto found = dayLines.find(std::string(key));
                if (found != dayLines.end())
                    found->second.push_back(line);
                else
                    bytes.append(line).append("\r\n");
            });
        }
        int monthAdded = 0;
        std::vector<DayChange> changes;
        for (auto it = first; it != end; ++it) {
            const std::string key = Yyyymmdd(it->first);
            DayChange* change = nullptr;
            // Before is the day's old lines; after starts as a copy of them and gains each line
            // added below.
            if (journal_) {
                changes.push_back({key, {}, {}});
                change = &changes.back();
                for (std::string_view line : dayLines[key])
                    change->before.emplace_back(line);
                change->after = change->before;
            }
            std::vector<DayRow> present;
            // Old lines go back out first. When duplicates are skipped, each old line's cells are
            // rebuilt for the comparison, taken as DayEntriesIn takes them.
            for (std::string_view line : dayLines[key]) {
                bytes.append(line).append("\r\n");
                if (skipIdentical) {
                    SplitLineInto(line, fields);
                    DayRow cells;
                    for (size_t k = 0; k < cells.size() && k + 1 < fields.size(); ++k)
                        cells[k] = fields[k + 1];
                    present.push_back(std::move(cells));
                }
            }
            // As in AppendToDay: each row the day held matches one identical row at most.
            std::vector<bool> matched(present.size(), false);
            for (const DayEntry& entry : it->second) {
                if (skipIdentical) {
                    size_t k = 0;
                    while (k < present.size() && (matched[k] || present[k] != entry.cells))
                        ++k;
                    if (k < present.size()) {
                        matched[k] = true;
                        continue;
                    }
                }
                // The entry's line is left empty, so EntryLine builds the text from the cells and
                // extra fields.
                const std::optional<std::string> line =
                    EntryLine(key, DayEntry{entry.cells, {}, entry.more});
                if (!line)
                    continue;
                bytes.append(*line).append("\r\n");
                if (change)
                    change->after.push_back(*line);
                ++monthAdded;
            }
        }
        if (monthAdded > 0) {
            // Only the days that gained a line are part of the change.
            std::erase_if(changes, [](const DayChange& c) { return c.after == c.before; });
            const std::string label = PageChangeLabel(changes);
            Record(std::move(changes), label);
            WriteMonth(first->first, path, bytes);
        }
        added += monthAdded;
        first = end;
    }
    return added;
}

void MonthStore::SaveDayEntries(const Date& date, const std::vector<DayEntry>& entries) const {
    const std::filesystem::path path = MonthFilePath(date);
    const std::optional<std::string> old = ReadWholeFile(path);
    const std::string key = Yyyymmdd(date);
    // A month without a file gets one, even with no line in it.
    const std::optional<std::string> bytes =
        ReplaceDayLines(old ? *old : std::string_view(), key, entries);
    if (bytes && journal_) {
        // The before list is the day's current lines, or none when the month has no file.
        DayChange change{key, old ? DayLinesIn(*old, key) : std::vector<std::string>{}, {}};
        for (const DayEntry& entry : entries) {
            if (std::optional<std::string> line = EntryLine(key, entry))
                change.after.push_back(std::move(*line));
        }
        std::vector<DayChange> changes;
        changes.push_back(std::move(change));
        const std::string label = PageChangeLabel(changes);
        Record(std::move(changes), label);
    }
    // For example, saving an empty day in a month with no file writes an empty file, so the month
    // now exists.
    if (bytes || !old)
        WriteMonth(date, path, bytes ? *bytes : std::string_view());
}

void MonthStore::WriteMonth(const Date& date, const std::filesystem::path& path,
                            std::string_view bytes) const {
    WriteFileAtomic(path, bytes, sync_);
    // The per-month key is year * 100 + month, so March 2024 counts under 202403.
    ++revisions_->total;
    ++revisions_->of[date.year * 100 + date.month];
}

void MonthStore::Record(std::vector<DayChange> changes, const std::string& fallbackLabel) const {
    if (journal_)
        journal_->Record(std::move(changes), fallbackLabel);
}

std::vector<std::string> DayLinesIn(std::string_view monthBytes, const std::string& dayKey) {
    std::vector<std::string> lines;
    std::string scratch;
    ForEachLine(monthBytes, [&](std::string_view line) {
        if (FirstFieldIs(line, dayKey, scratch))
            lines.emplace_back(line);
    });
    return lines;
}

// A day is already there when its current lines equal the target list, and alreadyThere holds only
// if every day is. A day matching neither the source nor the target goes to changedSince, with the
// expected source and the current lines. Each month is read once; a key that does not parse, or a
// missing file, reads as empty.
MonthStore::StepState MonthStore::CheckStep(const UndoStep& step, bool undo) const {
    StepState state;
    state.alreadyThere = true;
    std::map<std::string, std::string> months;
    for (const DayChange& day : step.days) {
        const std::string month = day.dayKey.substr(0, 6);
        auto found = months.find(month);
        if (found == months.end()) {
            const std::optional<Date> date = ParseYyyymmdd(day.dayKey);
            std::optional<std::string> bytes =
                date ? ReadWholeFile(MonthFilePath(*date)) : std::nullopt;
            found = months.emplace(month, bytes ? std::move(*bytes) : std::string()).first;
        }
        std::vector<std::string> now = DayLinesIn(found->second, day.dayKey);
        const std::vector<std::string>& from = undo ? day.after : day.before;
        const std::vector<std::string>& to = undo ? day.before : day.after;
        if (now != to)
            state.alreadyThere = false;
        if (now != from && now != to)
            state.changedSince.push_back({day.dayKey, from, std::move(now)});
    }
    return state;
}

// Each day's lines are replaced by the recorded before list (undo) or after list (redo). Entries
// carry only their line, so EntryLine writes them word for word.
void MonthStore::ApplyStep(const UndoStep& step, bool undo) const {
    // The days of each month together, so that a month file is read and written once.
    std::map<std::string, std::vector<const DayChange*>> months;
    for (const DayChange& day : step.days)
        months[day.dayKey.substr(0, 6)].push_back(&day);
    for (const auto& [month, days] : months) {
        const std::optional<Date> date = ParseYyyymmdd(days.front()->dayKey);
        // A month whose day key does not parse as a date is skipped.
        if (!date)
            continue;
        const std::filesystem::path path = MonthFilePath(*date);
        const std::optional<std::string> old = ReadWholeFile(path);
        std::string bytes = old ? *old : std::string();
        bool changed = false;
        for (const DayChange* day : days) {
            std::vector<DayEntry> entries;
            for (const std::string& line : undo ? day->before : day->after)
                entries.push_back(DayEntry{{}, line, {}});
            if (std::optional<std::string> next = ReplaceDayLines(bytes, day->dayKey, entries)) {
                bytes = std::move(*next);
                changed = true;
            }
        }
        if (changed)
            WriteMonth(*date, path, bytes);
    }
}

void MonthStore::ReadPeriodLines(const Date& first, const Date& last, bool closingDaySet,
                                 std::vector<std::string>& lines) const {
    // The last day's month is read only when closingDaySet is on and it differs from the first
    // day's month.
    std::vector<std::string> working = ReadLines(MonthFilePath(first));
    if (closingDaySet && Yyyymm(last) != Yyyymm(first)) {
        std::vector<std::string> more = ReadLines(MonthFilePath(last));
        working.insert(working.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
    }
    // Dropping empty lines here means none of them counts as unplaced below.
    std::erase_if(working, [](const std::string& line) { return line.empty(); });

    // Each line's first field, split once.
    std::vector<std::string> keys;
    keys.reserve(working.size());
    for (const std::string& line : working) {
        keys.push_back(StartsWithPlainDate(line) ? line.substr(0, 8) : FirstField(line));
    }

    if (closingDaySet) {
        const int from = DateNumber(first);
        const int to = DateNumber(last);
        size_t kept = 0;
        for (size_t k = 0; k < working.size(); ++k) {
            // A line with no field at all stays; it belongs to no day and so forces the
            // sorted fallback below.
            bool keep = HasNoField(working[k]);
            if (!keep) {
                // A key that is not an integer counts as 0, which lies outside any real span.
                int n = ParseInt(keys[k]).value_or(0);
                keep = n >= from && n <= to;
            }
            if (!keep)
                continue;
            if (kept != k) {
                working[kept] = std::move(working[k]);
                keys[kept] = std::move(keys[k]);
            }
            ++kept;
        }
        working.resize(kept);
        keys.resize(kept);
    }

    // Date order: the days first, first + 1, ... first + 32 in turn, each day's lines in
    // file order. Lines whose first field is none of those days are counted out.
    std::vector<std::string> dayKeys;
    // These 33 keys are consecutive yyyymmdd strings in rising order, so lower_bound can search
    // them. For example, first = 2024-01-25 gives the keys 20240125 through 20240226.
    for (int offset = 0; offset <= 32; ++offset)
        dayKeys.push_back(Yyyymmdd(first.AddDays(offset)));
    std::vector<std::vector<size_t>> byDay(dayKeys.size());
    size_t placed = 0;
    for (size_t k = 0; k < working.size(); ++k) {
        auto it = std::lower_bound(dayKeys.begin(), dayKeys.end(), keys[k]);
        if (it == dayKeys.end() || *it != keys[k])
            continue;
        byDay[static_cast<size_t>(it - dayKeys.begin())].push_back(k);
        ++placed;
    }
    // Only when every line found its day are the lines delivered in date order.
    if (placed == working.size()) {
        lines.reserve(lines.size() + working.size());
        for (const std::vector<size_t>& day : byDay) {
            for (size_t k : day)
                lines.push_back(std::move(working[k]));
        }
        return;
    }
    // Some line belongs to no day of the span: deliver everything sorted as text instead.
    std::stable_sort(
        working.begin(), working.end(),
        [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; });
    // The sorted lines are added after what lines already held.
    lines.insert(lines.end(), working.begin(), working.end());
}

Amount MonthStore::SumPeriod(const Date& first, const Date& last, int amountField, bool expenseOnly,
                             const CategoryList& categories) const {
    const int from = DateNumber(first);
    const int to = DateNumber(last);
    Amount total;
    std::string scratch;
    std::vector<std::string_view> fields;
    // Category names repeat on almost every line: remember each distinct spelling's position,
    // with its first eight bytes as a number, so that a name is told from the others by
    // comparing numbers (category names are seldom longer than four characters).
    struct Seen {
        uint64_t head;
        std::string spelling;
        int index;
    };
    // The head is the name's first up to eight bytes, copied into a zeroed integer. Two spellings
    // match when their heads, lengths and any bytes past the eighth are equal.
    const auto headOf = [](std::string_view name) {
        uint64_t head = 0;
        if (!name.empty())
            std::memcpy(&head, name.data(), std::min<size_t>(8, name.size()));
        return head;
    };
    std::vector<Seen> seen;
    auto categoryIndex = [&](std::string_view name) {
        const uint64_t head = headOf(name);
        for (const Seen& s : seen) {
            if (s.head == head && s.spelling.size() == name.size() &&
                (name.size() <= 8 || std::string_view(s.spelling).substr(8) == name.substr(8)))
                return s.index;
        }
        // The index is cached even when negative, so an unknown name is looked up only once and
        // its lines are then skipped.
        int index = categories.CategoryIndex(name);
        seen.push_back({head, std::string(name), index});
        return index;
    };
    auto addLine = [&](std::string_view line) {
        std::optional<int> day = LineDate(line, scratch);
        if (!day || *day < from || *day > to)
            return;
        // Fields after the amount (the memo) are not needed.
        SplitLineViews(line, fields, scratch, static_cast<size_t>(std::max(amountField, 1)) + 1);
        int index = fields.size() > 1 ? categoryIndex(fields[1]) : -1;
        if (index < 0)
            return;
        // An amount field outside the line counts as zero.
        Amount amount = amountField >= 0 && static_cast<size_t>(amountField) < fields.size()
                            ? AmountOrZero(fields[static_cast<size_t>(amountField)])
                            : Amount();
        total += BalanceChange(amount, categories.IsIncome(index), expenseOnly);
    };
    if (std::optional<std::string> bytes = ReadWholeFile(MonthFilePath(first))) {
        ForEachLine(*bytes, addLine);
    }
    // The second month is read only when the two ends differ in month number; its lines
    // count when their date is an integer in the span, as the first month's do.
    if (last.month != first.month) {
        if (std::optional<std::string> bytes = ReadWholeFile(MonthFilePath(last))) {
            ForEachLine(*bytes, addLine);
        }
    }
    return total;
}

std::optional<Date> MonthStore::FirstEntryDate() const {
    std::vector<std::pair<int, std::filesystem::path>> months;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names of ten characters ending in ".csv" whose first six characters are digits
        // count. The months are sorted by that number, and the earliest file that has a dated line
        // wins.
        if (name.size() != 10 || entry.path().extension() != ".csv")
            continue;
        if (const std::optional<int> yyyymm = ParseInt(std::string_view(name).substr(0, 6));
            yyyymm && std::all_of(name.begin(), name.begin() + 6,
                                  [](char c) { return c >= '0' && c <= '9'; }))
            months.emplace_back(*yyyymm, entry.path());
    }
    std::sort(months.begin(), months.end());
    for (const auto& [yyyymm, path] : months) {
        const std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes)
            continue;
        std::optional<Date> first;
        ForEachLine(*bytes, [&](std::string_view line) {
            // Only lines starting with a plain date count, and the smallest real date in the file
            // is taken.
            if (!StartsWithPlainDate(line))
                return;
            const std::optional<Date> day = ParseYyyymmdd(line.substr(0, 8));
            if (day && (!first || DateNumber(*day) < DateNumber(*first)))
                first = day;
        });
        if (first)
            return first;
    }
    return std::nullopt;
}

std::vector<int> MonthStore::DaysWithEntries(int year, int month) const {
    std::vector<int> days;
    const std::optional<std::string> bytes = ReadWholeFile(MonthFilePath({year, month, 1}));
    if (!bytes)
        return days;
    const std::string prefix = Yyyymm({year, month, 1});
    std::array<bool, 32> seen{};
    ForEachLine(*bytes, [&](std::string_view line) {
        // Only lines of this month count. The seventh and eighth characters give the day, so
        // "20240305..." marks day 5. The array has 32 slots, so day 31 fits at index 31.
        if (!StartsWithPlainDate(line) || line.substr(0, 6) != prefix)
            return;
        const int day = (line[6] - '0') * 10 + (line[7] - '0');
        if (day >= 1 && day <= 31)
            seen[static_cast<size_t>(day)] = true;
    });
    for (int day = 1; day <= 31; ++day) {
        if (seen[static_cast<size_t>(day)])
            days.push_back(day);
    }
    return days;
}

}  // namespace ledger
