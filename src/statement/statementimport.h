#pragma once

#include "ledger/accounts.h"
#include "ledger/amount.h"
#include "ledger/categorylist.h"
#include "ledger/date.h"
#include "ledger/monthfile.h"
#include "statement/statementreader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace statement {

// Which column holds what (-1: none). Either `amount` (signed) or the pair `withdrawal` /
// `deposit`; `category` only for files that carry the book's own categories (the program's
// CSV export).
struct ColumnMapping {
    int date = -1;
    int description = -1;
    int amount = -1;
    int withdrawal = -1;
    int deposit = -1;
    int category = -1;
    int balance = -1;               // the account's balance after the row (残高)
    std::vector<int> memo;          // joined with a blank
    bool positiveIsExpense = true;  // a signed amount: a card's positive charge is an expense

    bool Usable() const { return date >= 0 && (amount >= 0 || withdrawal >= 0 || deposit >= 0); }
    bool operator==(const ColumnMapping&) const = default;
};

// The mapping the header's words suggest (日付, 利用日, 摘要, 利用店名, お支払金額, お預り金額,
// 利用金額, メモ ...); for a file without a header, the shape of the program's own CSV export
// (date, category, description, amount, memo; or the split layout with expense and income).
ColumnMapping GuessMapping(const StatementTable& table, const ledger::CategoryList& categories);

// The categories this household gave each description, over a span of its book: for a
// description (compared by its LearningKey, so kana width and letter case aside), the category used
// most often, ties to the one used last.
class CategoryHistory {
public:
    // Reads the month files of the three years up to `today`.
    static CategoryHistory FromBook(const ledger::MonthStore& store,
                                    const ledger::CategoryList& categories,
                                    const ledger::Date& today);
    // Adds one entry (for tests and for the rows read).
    void Add(const std::string& description, int category, const ledger::Date& date);
    // The category for a description of that kind (income or not); nullopt when none was used.
    std::optional<int> Propose(const std::string& description, bool income,
                               const ledger::CategoryList& categories) const;
    // A transfer of that description, from one account to another.
    void AddTransfer(const std::string& description, int from, int to, const ledger::Date& date);
    // The other account of the transfer most often written with the description into
    // `account` (`in`) or out of it; 0 when there was none.
    int ProposeTransfer(const std::string& description, bool in, int account) const;

private:
    struct Use {
        int count = 0;
        ledger::Date last;
    };
    // The key with most uses, ties to the latest, among those `accept` takes.
    template <typename Key, typename Accept>
    static std::optional<Key> MostUsed(const std::map<Key, Use>& uses, Accept accept);
    std::map<std::string, std::map<int, Use>> uses_;  // by LearningKey
    std::map<std::string, std::map<std::pair<int, int>, Use>> transfers_;
};

// The rows already in the book or imported before, by date, amount and description.
class KnownRows {
public:
    void Add(const ledger::Date& date, ledger::Amount amount, const std::string& description);
    bool Contains(const ledger::Date& date, ledger::Amount amount,
                  const std::string& description) const;
    // Every entry of the month files of the months from `first` to `last`.
    void AddBook(const ledger::MonthStore& store, const ledger::Date& first,
                 const ledger::Date& last);

private:
    struct Less {
        bool operator()(const std::tuple<int, int64_t, std::string>& a,
                        const std::tuple<int, int64_t, std::string>& b) const;
    };
    std::set<std::tuple<int, int64_t, std::string>, Less> rows_;
};

// One row of the preview, in the book's bytes (CP932).
struct PreviewRow {
    int line = 0;  // in the statement file
    ledger::Date date;
    std::string category;  // 振替 for a transfer
    std::string description;
    // Plain, without sign: the kind is the category's. Negative only for money that comes
    // back on an expense (a card's refund), so that the month's spending goes down.
    std::string amount;
    std::string memo;
    bool in = false;  // the money came into the statement's account (from the statement)
    // The category is not listed yet: an income its words name (雑収入) in a book whose only
    // income is a salary. Importing the row adds it.
    bool newCategory = false;
    int other = 0;           // a transfer: the user's other account; 0 for none
    bool duplicate = false;  // the same row is in the book or was imported before
    // A possible double: an entry of the book with the same amount a few days off, as
    // "2026/11/25 給料 給与" (CP932); empty for none.
    std::string match;
    std::optional<ledger::Date> matchDate;  // that entry's day
    std::optional<std::string> balance;     // the statement's balance after the row, plain
    bool checked = true;
    // What was proposed, so that a correction made in the preview can be learnt.
    std::string proposedCategory;
    int proposedOther = 0;
};

struct UnreadableRow {
    int line = 0;
    std::string reason;  // UTF-8
};

struct Preview {
    std::vector<PreviewRow> rows;
    std::vector<UnreadableRow> unreadable;
};

// What the user chose beside the mapping: the category of a withdrawal or deposit that no
// history names (positions in the list).
struct Defaults {
    int expense = -1;
    int income = -1;
};

// The income category a deposit falls to when nothing names one: その他収入 or 雑収入 where
// the list has one, not simply the first (給料), which interest or a sale are not.
int DefaultIncome(const ledger::CategoryList& categories);
// The category proposed for interest, a sale or a refund paid into the account when the list
// has none of theirs: 雑収入 (CP932), added when such a row is imported.
const std::string& OtherIncomeCategory();

// The text a description is learnt and matched by: SearchFold's (half-width kana as
// full-width, full-width letters as ASCII, letter case aside), blanks left out. A card
// statement's "ｽｰﾊﾟｰ ﾊﾅﾏﾙ" and a typed "スーパーハナマル" are one text.
std::string LearningKey(std::string_view cp932);

// What the user chose in the preview for a description, where it differed from the proposal.
struct Learnt {
    std::string category;  // CP932; 振替 with `other`
    int other = 0;
};
using LearntChoices = std::map<std::string, Learnt>;  // by LearningKey

// The book's entries around a statement's dates, for the doubles a few days off and for the
// purchase a refund returns.
class BookEntries {
public:
    struct Entry {
        ledger::Date date;
        int64_t amount = 0;  // the absolute raw amount
        std::string category;
        std::string description;
        ledger::EntryAccounts accounts;
    };
    // The entries of the month files from `first`'s month to `last`'s, in file order.
    static BookEntries Read(const ledger::MonthStore& store, const ledger::Date& first,
                            const ledger::Date& last);
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& All() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// The user's other account a statement row moves money to or from, by the words of its
// description: an account's name in it, an ATM (the wallet), a card company's debit (the
// card), a top-up (the e-money), a card's payment received (the account that pays it).
// 0 for none.
int TransferByWords(std::string_view description, bool in, const ledger::AccountBook& accounts,
                    int account);

// The account a statement is most likely of: one whose name its title lines or its file
// name hold, else the first bank account for a statement of withdrawals and deposits, the
// first card for one of signed amounts, else the first open account.
int ProposeAccount(const StatementTable& table, const ColumnMapping& mapping,
                   const ledger::AccountBook& accounts, std::string_view fileNameUtf8);

// What a preview compares a statement with, beyond the statement itself.
struct PreviewBook {
    const ledger::CategoryList& categories;
    const CategoryHistory& history;
    const KnownRows& known;
    Defaults defaults;
    const LearntChoices* learnt = nullptr;
    // With a second account: the accounts, and the one the statement is of.
    const ledger::AccountBook* accounts = nullptr;
    int account = ledger::AccountBook::kFirstId;
    // For doubles a few days off and refunds; none: only exact doubles are found.
    const BookEntries* entries = nullptr;
};

// How many days apart a statement's row and the book's entry may stand and still be one.
constexpr int kDoubleDays = 3;

// Every row of the statement as it would be imported, its date and amount read and:
// - its category proposed: the file's own, else the correction learnt for its description,
//   else a transfer its words name, else the history's, else (a deposit) the income its
//   words name, else the default of its kind. On a card a negative amount is a refund: an
//   expense of the purchase's category (a purchase of the same description and amount, in
//   the statement or the book) with a negative amount.
// - a row the book or an earlier import already holds marked 重複, and a row whose amount
//   an entry of the same account holds within kDoubleDays days marked with that entry
//   (each entry is claimed by one row at most); both unchecked.
// Rows whose date or amount cannot be read, or whose text has no CP932 form, are listed apart.
Preview BuildPreview(const StatementTable& table, const ColumnMapping& mapping,
                     const PreviewBook& book);

// What a checked row moves the statement's account by, as the book counts it.
ledger::Amount ChangeOf(const PreviewRow& row, const ledger::CategoryList& categories);

// Where the statement's balance column and the book part ways: the first day whose balance
// in the statement differs from the book's after the import.
struct BalanceGap {
    size_t row = 0;  // the row whose balance closes that day
    ledger::Amount statement;
    ledger::Amount book;
};
// `bookAt(date)`: the account's balance at the end of the date, before the import. Days are
// taken in date order, whichever order the statement lists them in. A possible double left
// unchecked counts on the statement's day rather than its entry's, so that a salary the book
// holds a day later than the bank is no gap.
std::optional<BalanceGap> FirstBalanceGap(
    const Preview& preview, const ledger::CategoryList& categories,
    const std::function<ledger::Amount(const ledger::Date&)>& bookAt);

// The months a preview's rows fall in, first and last; nullopt for none.
std::optional<std::pair<ledger::Date, ledger::Date>> SpanOf(const StatementTable& table,
                                                            const ColumnMapping& mapping);

// import.dat in the book's folder (CP932, CR LF). Lines it does not understand are kept.
//   map,<header cells>,<encoding>,<separator>,<columns ...>,<defaults>,<balance>,<account>,<header
//   line>
//                                     the mapping last used for a header line
//   done,yyyymmdd,<amount>,<摘要>      a row imported before
//   learn,<摘要's key>,<費目>,<account>  the category (or transfer) the user chose for a 摘要
// Older versions read the first fourteen fields of a map line and pass learn lines over.
class ImportBook {
public:
    static ImportBook Load(const std::filesystem::path& path);  // none: empty
    // From lines as the file would hold them.
    static ImportBook FromLines(std::vector<std::string> lines) {
        ImportBook book;
        book.lines_ = std::move(lines);
        return book;
    }
    void Save(const std::filesystem::path& path) const;
    // The lines as the file would hold them.
    const std::vector<std::string>& Lines() const { return lines_; }

    struct Remembered {
        ColumnMapping mapping;
        Encoding encoding = Encoding::Auto;
        Separator separator = Separator::Auto;
        Defaults defaults;
        int account = 0;      // the account the statement is of; 0 for none
        int headerLine = -1;  // set by hand (0: none); -1: found
    };
    // By the header line's cells (or, without a header, the number of columns).
    std::optional<Remembered> Find(const std::string& key) const;
    void Remember(const std::string& key, const Remembered& remembered);
    void AddImported(const PreviewRow& row);
    // The corrections made before (learn lines), and one more (replacing one of the same key).
    LearntChoices Learnt() const;
    void Learn(const std::string& description, const statement::Learnt& choice);
    // The rows imported before, as known rows.
    void AddTo(KnownRows& known) const;

    static std::string KeyOf(const StatementTable& table);

private:
    std::vector<std::string> lines_;
};

// What an import came to.
struct ImportResult {
    int imported = 0;
    int duplicatesSkipped = 0;  // unchecked rows marked 重複
    int possibleSkipped = 0;    // unchecked rows marked 重複の可能性
    int unreadable = 0;
    int notChosen = 0;  // other unchecked rows
};

// Appends the checked rows to their days (one durable save per month file, no row overwritten)
// and records them in `book`, each row a correction of its proposal learnt too. With
// `accounts` (a book with a second account) the rows are the `account`'s, a transfer between
// it and its other account. Throws ledger::FileError; days written before a failure stay.
ImportResult ImportRows(const ledger::MonthStore& store, const Preview& preview, ImportBook& book,
                        const ledger::AccountBook* accounts = nullptr,
                        int account = ledger::AccountBook::kFirstId);

}  // namespace statement
