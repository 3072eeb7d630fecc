#pragma once

#include "ledger/accounts.h"
#include "ledger/date.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// The search over every entry of the book. Finds come in the order of the lines sorted as
// text without regard to letter case (so by date, and within a day by what the line says),
// equal lines in the order the files hold them. Nothing is sorted beforehand: the month
// files' bytes are read end to end, a search scans them for the text, and only the lines
// that hold it are put in order. A line is known by where it starts in those bytes.
class SearchIndex {
public:
    // Every line of every "*.csv" in the data folder whose first six characters are a whole
    // number. Throws ledger::FileError for a month file that cannot be read.
    static SearchIndex Build(const std::filesystem::path& dataFolder);
    // The given lines, as if one month file held them in this order.
    explicit SearchIndex(const std::vector<std::string>& lines = {});
    // Adds the bytes of one more month file, as Build reads them.
    void AddFile(std::string_view bytes);
    // With a book of several accounts, a text that is an account's name (as the search folds
    // it) also finds every entry and transfer of that account: the files keep its number.
    void NameAccounts(const ledger::AccountBook& accounts);

    // The next line holding `text` (CP932 bytes; letter case, the width of kana, letters and
    // digits do not count: ledger::SearchFold) after the line last jumped
    // to; a new text starts again before the first line. nullopt when none is left: the
    // position stays, so the same text reports the same until it changes.
    std::optional<size_t> FindNext(const std::string& text);
    // A text that no line can hold was searched for (one with no Shift-JIS form): nothing is
    // found, and the next text starts again at the first line.
    void SearchedForNothing();
    // Whether some line holds the text last searched for: a search that finds nothing more
    // has passed its last match rather than found none.
    bool HadMatches() const { return !matches_.empty(); }
    // The day a found line jumps to, when its first field is a whole number "yyyymmdd". The
    // position moves past the line only then.
    std::optional<ledger::Date> JumpTo(size_t line);
    // The day of a line, as JumpTo finds it, without moving.
    std::optional<ledger::Date> DateOf(size_t line) const;
    std::string_view Line(size_t line) const;
    // How many lines before this one are the very same bytes: which of a day's equal entries
    // it is.
    size_t SameLinesBefore(size_t line) const;
    // Every line of the search in the order finds visit them (sorts them all: for checks).
    std::vector<std::string_view> SortedLines() const;

private:
    struct Span {
        size_t start;
        size_t size;
    };
    // Where a line starts in the folded bytes, and the line as read.
    struct FoldedLine {
        size_t folded;
        Span line;
    };
    std::string_view Text(Span span) const { return {bytes_.data() + span.start, span.size}; }
    // Whether line `a` comes before line `b` in the order of finds.
    bool Before(Span a, Span b) const;
    // The lines of the search that hold `text`, in the order of the bytes.
    std::vector<Span> LinesHolding(std::string_view text) const;
    // Folds the lines of bytes_ from `from` on into folded_.
    void FoldFrom(size_t from);

    // The month files' bytes end to end, each file followed by a line end of its own so that
    // no line runs from one file into the next.
    std::string bytes_;
    // The same lines folded for comparison, each line at its own offset, with the lines
    // (none empty) in the order of both.
    std::string folded_;
    std::vector<FoldedLine> lines_;
    std::string lastText_;
    std::vector<Span> matches_;                              // the lines holding lastText_
    std::vector<std::pair<std::string, int>> accountNames_;  // folded name, account
    std::optional<Span> position_;                           // the line last jumped to
};

}  // namespace mainwindow
