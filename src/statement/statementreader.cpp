/*
 * Turns a statement file's raw bytes into a table of UTF-8 cells. ReadStatement first refuses
 * oversized or binary input, settles the encoding and converts CP932 text, then gathers the
 * non-blank lines with their file line numbers. It settles the separator, splits each line with
 * SplitCells, picks the header row (using IsDateHeading and ParseStatementDate), and moves the
 * rows below it into the table. Every refusal comes back as a message string instead of a table.
 */
#include "statement/statementreader.h"

#include "ledger/cp932.h"
#include "ledger/textfile.h"
#include "statement/statementformats.h"

#include <algorithm>

namespace statement {
namespace {

// How far down a bank's title lines may push the header.
constexpr int kHeaderSearchLines = 30;

// Checks lead bytes only by range (C2–DF starts two bytes, E0–EF three, F0–F4 four) and requires
// each follower to be 10xxxxxx; any other high byte, or a sequence cut off by the end, gives
// false. nonAscii lets the caller tell pure ASCII, which is valid but then read as CP932, from
// real UTF-8.
bool ValidUtf8(std::string_view s, bool& nonAscii) {
    nonAscii = false;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t length = 1;
        if (b >= 0x80) {
            nonAscii = true;
            if (b >= 0xC2 && b <= 0xDF)
                length = 2;
            else if (b >= 0xE0 && b <= 0xEF)
                length = 3;
            else if (b >= 0xF0 && b <= 0xF4)
                length = 4;
            else
                return false;
            if (i + length > s.size())
                return false;
            for (size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                    return false;
            }
        }
        i += length;
    }
    return true;
}

// How many of `c` the text holds outside quotes.
size_t CountOutsideQuotes(std::string_view line, char c) {
    // A quote flips the state, so a doubled "" inside a quoted cell flips it twice and the text
    // stays quoted.
    size_t count = 0;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == c && !quoted)
            ++count;
    }
    return count;
}

}  // namespace

// Trace with ',': ` "a""b" ,x` gives `a"b` and `x`. The leading blank is dropped when the quote
// opens, "" inside quotes becomes one quote, and blanks after the closing quote are skipped. An
// empty line gives one empty cell.
std::vector<std::string> SplitCells(std::string_view line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    bool wasQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == '"' && (cell.find_first_not_of(" \t") == std::string::npos) && !wasQuoted) {
            cell.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            cells.push_back(std::move(cell));
            cell.clear();
            wasQuoted = false;
        } else if (!wasQuoted || (c != ' ' && c != '\t')) {
            cell += c;
        }
    }
    cells.push_back(std::move(cell));
    return cells;
}

std::variant<StatementTable, std::string> ReadStatement(std::string_view bytes,
                                                        const ReadOptions& options) {
    // Both refusals come before any decoding, so a binary or huge file is never converted.
    if (bytes.size() > kMaxStatementBytes)
        return std::string("明細ファイルが大きすぎます（16MBまで）。");
    if (bytes.find('\0') != std::string_view::npos)
        return std::string("明細のCSVファイルではありません（文字でないデータを含みます）。");

    StatementTable table;
    std::string_view body = bytes;
    const bool bom = body.substr(0, 3) == "\xEF\xBB\xBF";
    if (options.encoding == Encoding::Auto) {
        bool nonAscii = false;
        if (bom)
            table.encoding = Encoding::Utf8Bom;
        else if (ValidUtf8(body, nonAscii) && nonAscii)
            table.encoding = Encoding::Utf8;
        else
            table.encoding = Encoding::Cp932;
    } else {
        table.encoding = options.encoding;
    }
    // The BOM stays in the text when the user forces CP932.
    if (bom && table.encoding != Encoding::Cp932)
        body.remove_prefix(3);
    const std::string text =
        table.encoding == Encoding::Cp932 ? ledger::FromCp932(body) : std::string(body);

    // Lines, bounded in length and number.
    std::vector<std::pair<int, std::string_view>> lines;
    std::string refusal;
    int lineNumber = 0;
    // lineNumber counts blank lines too, so lineNumbers and skippedLines match the file. After the
    // first refusal, the remaining lines are only counted.
    ledger::ForEachLine(text, [&](std::string_view line) {
        ++lineNumber;
        if (!refusal.empty())
            return;
        if (line.size() > kMaxLineBytes) {
            refusal =
                std::to_string(lineNumber) + "行目が長すぎます。明細のCSVファイルではありません。";
            return;
        }
        if (line.find_first_not_of(" \t,") == std::string_view::npos)
            return;  // a blank line
        // One line more than kMaxStatementRows is allowed here, for a header; the body alone is
        // checked again once the header is known.
        if (lines.size() >= kMaxStatementRows + 1) {
            refusal = "明細の行が多すぎます（10万行まで）。";
            return;
        }
        lines.emplace_back(lineNumber, line);
    });
    if (!refusal.empty())
        return refusal;
    if (lines.empty())
        return std::string("明細の行がありません。");

    if (options.separator == Separator::Auto) {
        size_t tabs = 0;
        size_t commas = 0;
        // Only the first 20 non-blank lines are counted, and a tie goes to comma.
        for (size_t k = 0; k < std::min<size_t>(lines.size(), 20); ++k) {
            tabs += CountOutsideQuotes(lines[k].second, '\t');
            commas += CountOutsideQuotes(lines[k].second, ',');
        }
        table.separator = tabs > commas ? Separator::Tab : Separator::Comma;
    } else {
        table.separator = options.separator;
    }
    const char separator = table.separator == Separator::Tab ? '\t' : ',';

    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (const auto& [number, line] : lines) {
        rows.push_back(SplitCells(line, separator));
        table.columns = std::max(table.columns, static_cast<int>(rows.back().size()));
    }
    // The header: where the user put it, else the first line among the first ones that names
    // a date column and is followed by a dated line, else a first line without a date.
    const auto hasDate = [](const std::vector<std::string>& row) {
        return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
            return ParseStatementDate(cell).has_value();
        });
    };
    std::optional<size_t> headerRow;
    // 0 means no header. Because blank lines are absent from `lines`, a header line of 3 falls on
    // the first non-blank line numbered 3 or more.
    if (options.headerLine) {
        if (*options.headerLine > 0) {
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
                return line.first >= *options.headerLine;
            });
            if (at != lines.end())
                headerRow = static_cast<size_t>(at - lines.begin());
        }
    } else {
        for (size_t k = 0; k + 1 < rows.size() && lines[k].first <= kHeaderSearchLines; ++k) {
            if (!hasDate(rows[k]) && std::any_of(rows[k].begin(), rows[k].end(), IsDateHeading) &&
                hasDate(rows[k + 1])) {
                headerRow = k;
                break;
            }
        }
        // The fallback also takes a lone undated line as the header, leaving an empty body.
        if (!headerRow && !hasDate(rows.front()) && (rows.size() == 1 || hasDate(rows[1])))
            headerRow = 0;
    }
    size_t start = 0;
    if (headerRow) {
        table.header = true;
        table.headerLine = lines[*headerRow].first;
        table.headerCells = std::move(rows[*headerRow]);
        // Each skipped cell is followed by one blank in titleText, trailing one included.
        for (size_t k = 0; k < *headerRow; ++k) {
            table.skippedLines.push_back(lines[k].first);
            for (const std::string& cell : rows[k])
                table.titleText += cell + " ";
        }
        start = *headerRow + 1;
    }
    if (rows.size() - start > kMaxStatementRows)
        return std::string("明細の行が多すぎます（10万行まで）。");
    for (size_t k = start; k < rows.size(); ++k) {
        table.rows.push_back(std::move(rows[k]));
        table.lineNumbers.push_back(lines[k].first);
    }
    return table;
}

// Matches substrings after lowering ASCII letters, so "DATE", "Date" and "利用日付" all count.
bool IsDateHeading(std::string_view utf8) {
    std::string lower(utf8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"日付", "利用日", "取引日", "年月日", "date"}) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace statement
