#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace statement {

enum class Encoding { Auto, Cp932, Utf8, Utf8Bom };
enum class Separator { Auto, Comma, Tab };

// What the reader is told; Auto (or nullopt) lets it detect.
struct ReadOptions {
    Encoding encoding = Encoding::Auto;
    Separator separator = Separator::Auto;
    // The header's line in the file (from 1), 0 for none; nullopt: found among the first
    // lines. The lines before it are skipped.
    std::optional<int> headerLine;
};

// A statement file as a table of UTF-8 cells.
struct StatementTable {
    Encoding encoding = Encoding::Cp932;  // as detected or chosen
    Separator separator = Separator::Comma;
    bool header = false;
    int headerLine = 0;  // the header's line in the file, 0 for none
    std::vector<std::string> headerCells;
    // The lines before the header (a bank's title, the account number, the period), skipped.
    std::vector<int> skippedLines;
    std::string titleText;  // their cells, joined by blanks: a bank names itself there
    std::vector<std::vector<std::string>> rows;  // the body
    std::vector<int> lineNumbers;                // each body row's line in the file, from 1
    int columns = 0;                             // the widest row's
};

// Where a statement stops being one: larger files, more rows or longer lines are refused
// with a message rather than read, so that the memory a statement takes stays bounded.
constexpr size_t kMaxStatementBytes = 16u << 20;
constexpr size_t kMaxStatementRows = 100000;
constexpr size_t kMaxLineBytes = 64u << 10;

// Reads the bytes of a statement: the encoding (a BOM, else valid UTF-8 with some non-ASCII
// text, else CP932), the separator (tabs or commas, whichever the first lines hold more of
// outside quotes) and the header line are detected unless
// given. The header is the first of the first 30 lines whose cells name a date column
// (日付, 利用日 ...) with a date on the line after it, else a first line without a date;
// the title lines before it are skipped. Fields follow the usual CSV quoting ("" for a quote inside
// quotes). A message in the user's words (UTF-8) when the bytes are no statement: binary, too
// large, a line too long, no rows.
std::variant<StatementTable, std::string> ReadStatement(std::string_view bytes,
                                                        const ReadOptions& options = {});

// Splits one line by `separator` with CSV quoting; blanks around unquoted cells are kept.
std::vector<std::string> SplitCells(std::string_view line, char separator);

// Whether a cell names a statement's date column (日付, 利用日, 取引日, 年月日, Date).
bool IsDateHeading(std::string_view utf8);

}  // namespace statement
