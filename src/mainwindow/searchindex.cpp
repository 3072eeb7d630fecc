/*
 * Keeps the month files' lines as one text together with a folded copy for comparison, and answers
 * searches over them without sorting the book. FoldFrom records each non-empty line's start in
 * both texts; LinesHolding scans the folded copy for the folded key, maps each hit back to its
 * line, and adds an account's lines when the key is an account's name. FindNext picks, from those
 * lines, the first one after position_ in the order of Before, and JumpTo moves position_ there,
 * so FindNext then JumpTo walks the matches one by one.
 */
#include "searchindex.h"

#include "ledger/csvline.h"
#include "ledger/textcompare.h"
#include "ledger/textfile.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace mainwindow {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A line of the search starts with a whole number of six characters (yyyymm).
bool IsSearched(std::string_view line) {
    // Lines that fail this stay in lines_ but are never found.
    return ledger::ParseInt(line.substr(0, 6)).has_value();
}

// Where the line holding byte `at` starts.
size_t LineStart(std::string_view bytes, size_t at) {
    while (at > 0 && !IsLineEnd(bytes[at - 1]))
        --at;
    return at;
}

// Lines in the order of finds. A line written the usual way starts with eight digits and a
// comma, where text order is date order: different dates decide at once, without folding.
int CompareLines(std::string_view a, std::string_view b) {
    // Example: "20240105,..." against "20240312,..." is decided by the eight date bytes alone; two
    // lines of 20240105 are compared from the byte after the comma, case ignored.
    if (ledger::StartsWithPlainDate(a) && ledger::StartsWithPlainDate(b)) {
        if (const int date = a.substr(0, 8).compare(b.substr(0, 8)); date != 0)
            return date;
        return ledger::CompareIgnoreCase(a.substr(9), b.substr(9));
    }
    return ledger::CompareIgnoreCase(a, b);
}

}  // namespace

SearchIndex::SearchIndex(const std::vector<std::string>& lines) {
    AddFile(ledger::JoinLines(lines));
}

void SearchIndex::AddFile(std::string_view bytes) {
    // Only the new bytes are folded, so lines already indexed keep their offsets.
    const size_t from = bytes_.size();
    bytes_.append(bytes);
    bytes_ += '\n';
    FoldFrom(from);
}

void SearchIndex::FoldFrom(size_t from) {
    const std::string_view bytes(bytes_);
    folded_.reserve(bytes.size() + bytes.size() / 8);
    ledger::LineEndFinder ends(bytes);
    while (from < bytes.size()) {
        const size_t end = ends.Next(from);
        // Empty lines get no entry, but the line end is still copied, so each line in folded_
        // stays bounded by line ends as in bytes_.
        if (end > from) {
            lines_.push_back({folded_.size(), {from, end - from}});
            ledger::AppendSearchFold(folded_, bytes.substr(from, end - from));
        }
        if (end < bytes.size())
            folded_ += bytes[end];
        from = end + 1;
    }
}

SearchIndex SearchIndex::Build(const std::filesystem::path& dataFolder) {
    SearchIndex index;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    size_t size = 0;
    // A folder that cannot be opened sets ec and yields no files, so the index is empty.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        if (entry.path().extension() != ".csv" || !entry.is_regular_file(ec))
            continue;
        files.push_back(entry.path());
        size += static_cast<size_t>(entry.file_size(ec)) + 2;
    }
    const size_t from = index.bytes_.size();
    index.bytes_.reserve(from + size);
    // Straight into the search's bytes: the same as AddFile, without a copy of each file.
    for (const std::filesystem::path& path : files) {
        // A line end follows a file only when AppendWholeFile returns true.
        if (ledger::AppendWholeFile(path, index.bytes_))
            index.bytes_ += '\n';
    }
    index.FoldFrom(from);
    return index;
}

std::string_view SearchIndex::Line(size_t line) const {
    const std::string_view bytes(bytes_);
    // `line` is the byte offset where the line starts, not a line count; an offset past the bytes
    // throws std::out_of_range.
    if (line >= bytes.size())
        throw std::out_of_range("no such line in the search");
    return bytes.substr(line, ledger::FindLineEnd(bytes, line) - line);
}

bool SearchIndex::Before(Span a, Span b) const {
    const int order = CompareLines(Text(a), Text(b));
    // Equal texts fall back to their offsets, so no two lines tie and equal lines are visited in
    // byte order.
    return order < 0 || (order == 0 && a.start < b.start);
}

void SearchIndex::NameAccounts(const ledger::AccountBook& accounts) {
    accountNames_.clear();
    if (!accounts.Active())
        return;
    for (const ledger::Account& a : accounts.Accounts())
        accountNames_.emplace_back(ledger::SearchFold(a.name), a.id);
}

std::vector<SearchIndex::Span> SearchIndex::LinesHolding(std::string_view text) const {
    std::vector<Span> found;
    // The empty text gives every searched line, which SortedLines relies on.
    if (text.empty()) {
        // Every line holds the empty text.
        for (const FoldedLine& line : lines_) {
            if (IsSearched(Text(line.line)))
                found.push_back(line.line);
        }
        return found;
    }
    const std::string key = ledger::SearchFold(text);
    const std::string_view folded(folded_);
    size_t from = 0;
    auto next = lines_.begin();
    while (from < folded.size()) {
        const void* hit =
            ::memmem(folded.data() + from, folded.size() - from, key.data(), key.size());
        if (hit == nullptr)
            break;
        const auto at = static_cast<size_t>(static_cast<const char*>(hit) - folded.data());
        const size_t start = LineStart(folded, at);
        const size_t end = ledger::FindLineEnd(folded, at);
        // A hit that passes the end of its line spans a line end in folded_; it belongs to no
        // line, and the scan moves one byte on.
        if (at + key.size() > end) {
            // The text runs over a line end: no line holds this occurrence.
            from = at + 1;
            continue;
        }
        // Hits come in order: the line is at or after the last one found.
        next = std::lower_bound(next, lines_.end(), start,
                                [](const FoldedLine& l, size_t s) { return l.folded < s; });
        // A hit counts only inside a line recorded in lines_ that the search takes.
        if (next != lines_.end() && next->folded == start && IsSearched(Text(next->line)))
            found.push_back(next->line);
        // The scan resumes after this line's end, so a line holding the text twice is found once.
        from = end + 1;
    }
    const std::string_view name(key);
    // Names are matched whole against the folded key: a key that is only part of a name adds no
    // lines.
    const auto account = std::find_if(accountNames_.begin(), accountNames_.end(),
                                      [&](const auto& named) { return named.first == name; });
    if (account == accountNames_.end())
        return found;
    // The lines of that account, among those the text found, in the order of the bytes.
    std::vector<std::string> fields;
    std::vector<Span> all;
    // found and lines_ are both in byte order, so one forward pointer tells which lines the text
    // already found.
    auto already = found.begin();
    for (const FoldedLine& line : lines_) {
        while (already != found.end() && already->start < line.line.start)
            ++already;
        const bool holds = already != found.end() && already->start == line.line.start;
        bool ofAccount = false;
        if (!holds && IsSearched(Text(line.line))) {
            ledger::SplitLineInto(Text(line.line), fields);
            // With more than five fields the line is the account's when its account or its
            // transfer target is that one; with two to five fields it counts only for kFirstId,
            // and a line of one field for none.
            if (fields.size() > 5) {
                const ledger::EntryAccounts ids =
                    ledger::AccountsOf(fields[1], ledger::FieldsAfterMemo(fields));
                ofAccount = ids.account == account->second || ids.to == account->second;
            } else if (fields.size() > 1) {
                ofAccount = account->second == ledger::AccountBook::kFirstId;
            }
        }
        if (holds || ofAccount)
            all.push_back(line.line);
    }
    return all;
}

std::optional<size_t> SearchIndex::FindNext(const std::string& text) {
    // The lines are scanned again when the text changes or the last scan found none; the position
    // resets only for a new text.
    if (text != lastText_ || matches_.empty()) {
        if (text != lastText_)
            position_.reset();
        lastText_ = text;
        matches_ = LinesHolding(text);
    }
    std::optional<Span> best;
    // One pass picks the least line after position_: with matches dated 0103, 0105 and 0110 and
    // position_ on 0103, 0105 is returned, and nothing is sorted.
    for (const Span& line : matches_) {
        if (position_ && !Before(*position_, line))
            continue;
        if (!best || Before(line, *best))
            best = line;
    }
    if (!best)
        return std::nullopt;
    // The answer is the line's byte offset, as Line, DateOf, JumpTo and SameLinesBefore take it.
    return best->start;
}

void SearchIndex::SearchedForNothing() {
    // With matches_ empty, HadMatches is false, so the caller says nothing was found rather than
    // nothing more.
    lastText_.clear();
    matches_.clear();
    position_.reset();
}

std::optional<ledger::Date> SearchIndex::DateOf(size_t line) const {
    const std::string first = ledger::FirstField(Line(line));
    const std::optional<int> number = ledger::ParseInt(first);
    // Example: "20240315" gives year 2024, month 3, day 15; "2024031" and "202403150" fail the
    // length check.
    if (!number || first.size() != 8)
        return std::nullopt;
    const ledger::Date date{*number / 10000, *number / 100 % 100, *number % 100};
    if (!date.IsValid())
        return std::nullopt;  // no day to show: matched, but no jump
    return date;
}

std::optional<ledger::Date> SearchIndex::JumpTo(size_t line) {
    std::optional<ledger::Date> date = DateOf(line);
    // Without a date the position stays, so the next FindNext returns the same line again.
    if (date)
        position_ = Span{line, Line(line).size()};
    return date;
}

size_t SearchIndex::SameLinesBefore(size_t line) const {
    // Equal lines are visited in the order of the bytes: count the whole lines before this
    // one that are the same.
    const std::string_view bytes(bytes_);
    const std::string_view text = Line(line);
    size_t count = 0;
    for (size_t from = 0; from < line;) {
        // The haystack ends at `line`, so only copies lying wholly before it count, and only when
        // line ends or the start of the bytes bound them; in "X\nX\nX\n" the line at offset 4 has
        // two.
        const void* hit = ::memmem(bytes.data() + from, line - from, text.data(), text.size());
        if (hit == nullptr)
            break;
        const auto at = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
        const size_t after = at + text.size();
        if ((at == 0 || IsLineEnd(bytes[at - 1])) && after < bytes.size() &&
            IsLineEnd(bytes[after]))
            ++count;
        // Moving one byte on lets overlapping hits be seen.
        from = at + 1;
    }
    return count;
}

std::vector<std::string_view> SearchIndex::SortedLines() const {
    std::vector<Span> all = LinesHolding({});
    // Before breaks ties by offset, so the sort gives one order for equal lines.
    std::sort(all.begin(), all.end(), [this](Span a, Span b) { return Before(a, b); });
    std::vector<std::string_view> lines;
    lines.reserve(all.size());
    for (const Span& line : all)
        lines.push_back(Text(line));
    return lines;
}

}  // namespace mainwindow
