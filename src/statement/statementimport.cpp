/*
 * Turns a parsed bank or card statement into entries for the month files and remembers what it
 * learnt for the next import. GuessMapping decides which columns hold the date, amounts and texts;
 * BuildPreview reads each row with that mapping, proposes a category or a transfer account from
 * the user's past corrections, the book's history and keywords, and flags rows already imported or
 * possibly in the book already. FirstBalanceGap checks the statement's balances against the book,
 * and ImportRows appends the checked rows and records them in the ImportBook, whose lines stay in
 * memory until Save.
 */
#include "statement/statementimport.h"

#include "ledger/cp932.h"
#include "ledger/csvline.h"
#include "ledger/fileerror.h"
#include "ledger/textcompare.h"
#include "ledger/textfile.h"
#include "statement/statementformats.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <unordered_map>

namespace statement {
namespace {

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A missing column (-1 for an unmapped role) or a short row yields a shared empty string, so any
// mapping can be read without bounds checks.
const std::string& CellOf(const std::vector<std::string>& row, int column) {
    static const std::string kEmpty;
    return column >= 0 && static_cast<size_t>(column) < row.size()
               ? row[static_cast<size_t>(column)]
               : kEmpty;
}

// Lower-cases the text byte by byte, so the Latin keywords, given in lower case, match in any
// case, while Japanese words match as written.
bool Contains(const std::string& text, std::initializer_list<const char*> words) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

// Drops a leading minus; the direction of a row is carried separately in its in flag.
std::string Absolute(const std::string& plain) {
    return !plain.empty() && plain.front() == '-' ? plain.substr(1) : plain;
}

// The whole text must parse, else the fallback; e.g. "" or "-" both give the fallback.
int Number(std::string_view text, int fallback) {
    int n = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() ? n : fallback;
}

void ForEachMonthLine(const ledger::MonthStore& store, const ledger::Date& first,
                      const ledger::Date& last,
                      const std::function<void(const std::vector<std::string>&)>& f) {
    std::vector<std::string> fields;
    // Whole months are read, from the first of first's month through last's month, so entries
    // outside first..last in the two end months are included too.
    for (ledger::Date m{first.year, first.month, 1}; m <= last; m = m.AddMonths(1)) {
        // A month whose file yields no bytes is skipped.
        const std::optional<std::string> bytes = ledger::ReadWholeFile(store.MonthFilePath(m));
        if (!bytes)
            continue;
        ledger::ForEachLine(*bytes, [&](std::string_view line) {
            // The date, the four cells and an entry's accounts.
            ledger::SplitLineInto(line, fields, 7);
            // Lines of fewer than four fields are dropped, so callbacks may read f[0] to f[3]
            // freely.
            if (fields.size() >= 4)
                f(fields);
        });
    }
}

}  // namespace

// With a header, roles come from heading words; without one, from the first data row: the
// program's own export is recognised by a yyyymmdd date and a listed category in its first two
// cells, anything else by the shape of each cell.
ColumnMapping GuessMapping(const StatementTable& table, const ledger::CategoryList& categories) {
    ColumnMapping m;
    if (table.header) {
        for (int c = 0; c < static_cast<int>(table.headerCells.size()); ++c) {
            const std::string word = Trimmed(table.headerCells[static_cast<size_t>(c)]);
            // Only the first column whose heading names a role claims it; later matches are
            // ignored, except memo, which collects every matching column.
            auto take = [&](int& role) {
                if (role < 0)
                    role = c;
            };
            // Balance is tested first and ends the column's turn, so a heading such as "balance
            // amount" is a balance, never an amount.
            if (Contains(word, {"残高", "balance"})) {
                take(m.balance);
                continue;
            }
            // Order matters: 支払金額 and 預り金額 both contain 金額, so withdrawal and deposit words are
            // tested before the plain amount.
            if (IsDateHeading(word))
                take(m.date);
            else if (Contains(word, {"費目"}))
                take(m.category);
            else if (Contains(word, {"出金", "お支払", "支払金額", "引出", "withdraw"}))
                take(m.withdrawal);
            else if (Contains(word, {"入金", "お預り", "預入", "預り", "deposit"}))
                take(m.deposit);
            else if (Contains(word, {"金額", "amount"}))
                take(m.amount);
            else if (Contains(word, {"摘要", "利用店", "店名", "内容", "description", "payee"}))
                take(m.description);
            else if (Contains(word, {"メモ", "備考", "memo"}))
                m.memo.push_back(c);
        }
        return m;
    }
    if (table.rows.empty())
        return m;
    const std::vector<std::string>& first = table.rows.front();
    // The program's own export: yyyymmdd, a listed category, description, amounts, memo.
    const std::string firstCategory = [&] {
        try {
            return ledger::ToCp932(CellOf(first, 1));
        } catch (const ledger::Cp932Error&) {
            return std::string();
        }
    }();
    if (first.size() >= 4 && ledger::ParseYyyymmdd(Trimmed(CellOf(first, 0))) &&
        categories.CategoryIndex(firstCategory) >= 0) {
        m.date = 0;
        m.category = 1;
        m.description = 2;
        // Six or more columns means separate withdrawal and deposit columns; fewer means one
        // signed amount column.
        if (table.columns >= 6) {
            m.withdrawal = 3;
            m.deposit = 4;
            m.memo = {5};
        } else {
            m.amount = 3;
            m.memo = {4};
        }
        return m;
    }
    // Else: the first date, the first amount after it, the first text that is neither.
    for (int c = 0; c < static_cast<int>(first.size()); ++c) {
        const std::string& cell = first[static_cast<size_t>(c)];
        if (m.date < 0 && ParseStatementDate(cell)) {
            m.date = c;
        } else if (m.date >= 0 && m.amount < 0 && ParseStatementAmount(cell)) {
            m.amount = c;
        } else if (m.description < 0 && !Trimmed(cell).empty() && !ParseStatementAmount(cell)) {
            m.description = c;
        }
    }
    return m;
}

// Counts, over whole months from 36 months before today through today's month, which listed
// category or which transfer pair each description was entered with. Lines without a readable date
// or a description are skipped, as are unlisted categories other than transfers.
CategoryHistory CategoryHistory::FromBook(const ledger::MonthStore& store,
                                          const ledger::CategoryList& categories,
                                          const ledger::Date& today) {
    CategoryHistory history;
    std::map<std::string, int> positions;
    for (int k = 0; k < categories.size(); ++k)
        positions.emplace(categories.Name(k), k);
    ForEachMonthLine(store, today.AddMonths(-36), today, [&](const std::vector<std::string>& f) {
        const auto found = positions.find(f[1]);
        const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(f[0]);
        if (!date || f[2].empty())
            return;
        if (found != positions.end()) {
            history.Add(f[2], found->second, *date);
        } else if (ledger::IsTransfer(f[1])) {
            const ledger::EntryAccounts accounts =
                ledger::AccountsOf(f[1], ledger::FieldsAfterMemo(f));
            history.AddTransfer(f[2], accounts.account, accounts.to, *date);
        }
    });
    return history;
}

// Picks the accepted key used most often, ties going to the latest use; on equal count and date
// the first key in map order stays.
template <typename Key, typename Accept>
std::optional<Key> CategoryHistory::MostUsed(const std::map<Key, Use>& uses, Accept accept) {
    std::optional<Key> best;
    Use bestUse;
    for (const auto& [key, use] : uses) {
        if (!accept(key))
            continue;
        if (!best || use.count > bestUse.count ||
            (use.count == bestUse.count && use.last > bestUse.last)) {
            best = key;
            bestUse = use;
        }
    }
    return best;
}

// Keyed by LearningKey so spacing and folding don't split one payee into several; last keeps the
// latest date, whatever the order of calls.
void CategoryHistory::AddTransfer(const std::string& description, int from, int to,
                                  const ledger::Date& date) {
    Use& use = transfers_[LearningKey(description)][{from, to}];
    ++use.count;
    use.last = std::max(use.last, date);
}

// For money in the statement's account must be the pair's destination and the proposal is its
// source; for money out the reverse. Pairs from an account to itself never count, and 0 means no
// proposal.
int CategoryHistory::ProposeTransfer(const std::string& description, bool in, int account) const {
    const auto found = transfers_.find(LearningKey(description));
    if (found == transfers_.end())
        return 0;
    const std::optional<std::pair<int, int>> pair =
        MostUsed(found->second, [&](const std::pair<int, int>& p) {
            return (in ? p.second : p.first) == account && p.first != p.second;
        });
    return pair ? (in ? pair->first : pair->second) : 0;
}

// Same folding and latest-date rule as AddTransfer.
void CategoryHistory::Add(const std::string& description, int category, const ledger::Date& date) {
    Use& use = uses_[LearningKey(description)][category];
    ++use.count;
    use.last = std::max(use.last, date);
}

// Only categories still inside the list and of the asked kind are candidates, so a description
// learnt as an expense is never proposed for a deposit, and positions past a shortened list are
// passed over.
std::optional<int> CategoryHistory::Propose(const std::string& description, bool income,
                                            const ledger::CategoryList& categories) const {
    const auto found = uses_.find(LearningKey(description));
    if (found == uses_.end())
        return std::nullopt;
    return MostUsed(found->second, [&](int category) {
        return category < categories.size() && categories.IsIncome(category) == income;
    });
}

// Orders by date number, then raw absolute amount, then description ignoring case, so the set
// treats descriptions differing only in case as one row.
bool KnownRows::Less::operator()(const std::tuple<int, int64_t, std::string>& a,
                                 const std::tuple<int, int64_t, std::string>& b) const {
    if (std::get<0>(a) != std::get<0>(b))
        return std::get<0>(a) < std::get<0>(b);
    if (std::get<1>(a) != std::get<1>(b))
        return std::get<1>(a) < std::get<1>(b);
    return ledger::CompareIgnoreCase(std::get<2>(a), std::get<2>(b)) < 0;
}

void KnownRows::Add(const ledger::Date& date, ledger::Amount amount,
                    const std::string& description) {
    // The sign is dropped, so a statement row and a book entry match whether written as income,
    // expense or a negative refund.
    rows_.emplace(ledger::DateNumber(date), amount.Abs().raw(), description);
}

bool KnownRows::Contains(const ledger::Date& date, ledger::Amount amount,
                         const std::string& description) const {
    return rows_.count({ledger::DateNumber(date), amount.Abs().raw(), description}) != 0;
}

void KnownRows::AddBook(const ledger::MonthStore& store, const ledger::Date& first,
                        const ledger::Date& last) {
    // An amount that does not read counts as zero.
    ForEachMonthLine(store, first, last, [&](const std::vector<std::string>& f) {
        if (const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(f[0]))
            Add(*date, ledger::AmountOrZero(f[3]), f[2]);
    });
}

// Prefers an income category named exactly その他収入, then 雑収入; else the first income whose name
// contains その他; else the first income category; -1 when the list has none.
int DefaultIncome(const ledger::CategoryList& categories) {
    int first = -1;
    for (const char* name : {"その他収入", "雑収入"}) {
        const int k = categories.ExactIndex(ledger::ToCp932(name));
        if (k >= 0 && categories.IsIncome(k))
            return k;
    }
    const std::string other = ledger::ToCp932("その他");
    for (int k = 0; k < categories.size(); ++k) {
        if (!categories.IsIncome(k))
            continue;
        if (first < 0)
            first = k;
        if (categories.Name(k).find(other) != std::string::npos)
            return k;
    }
    return first;
}

const std::string& OtherIncomeCategory() {
    // A function-local static, so the conversion runs on the first call only.
    static const std::string name = ledger::ToCp932("雑収入");
    return name;
}

std::string LearningKey(std::string_view cp932) {
    std::string folded = ledger::SearchFold(cp932);
    // Blanks, half- or full-width, are left out: statements pad and split names at will.
    const std::string wideBlank = ledger::ToCp932("　");
    std::string key;
    key.reserve(folded.size());
    for (size_t i = 0; i < folded.size();) {
        if (folded[i] == ' ' || folded[i] == '\t') {
            ++i;
        } else if (folded.compare(i, wideBlank.size(), wideBlank) == 0) {
            i += wideBlank.size();
        } else {
            // Whole double-byte characters are copied so the full-width blank is only matched at a
            // character boundary, never across a trail byte and the next lead byte.
            const size_t width = ledger::IsDoubleByteAt(folded, i) ? 2 : 1;
            key.append(folded, i, width);
            i += width;
        }
    }
    return key;
}

// Collects every dated line of the months read, in file order, with its unsigned raw amount,
// category, description and accounts.
BookEntries BookEntries::Read(const ledger::MonthStore& store, const ledger::Date& first,
                              const ledger::Date& last) {
    BookEntries book;
    ForEachMonthLine(store, first, last, [&](const std::vector<std::string>& f) {
        const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(f[0]);
        if (!date)
            return;
        book.entries_.push_back({*date, ledger::AmountOrZero(f[3]).Abs().raw(), f[1], f[2],
                                 ledger::AccountsOf(f[1], ledger::FieldsAfterMemo(f))});
    });
    return book;
}

namespace {

// Words in the search's folding (CP932), made once.
std::vector<std::string> FoldedWords(std::initializer_list<const char*> utf8) {
    std::vector<std::string> words;
    for (const char* word : utf8)
        words.push_back(LearningKey(ledger::ToCp932(word)));
    return words;
}

bool HasAny(const std::string& key, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return key.find(w) != std::string::npos; });
}

// The first open account of a kind other than `except`, preferring `prefer` when it is one.
int FirstOfKind(const ledger::AccountBook& accounts, ledger::AccountKind kind, int except,
                int prefer = 0) {
    const ledger::Account* preferred = accounts.Find(prefer);
    if (preferred && preferred->kind == kind && !preferred->closed && prefer != except)
        return prefer;
    for (const ledger::Account& a : accounts.Accounts()) {
        if (a.kind == kind && !a.closed && a.id != except)
            return a.id;
    }
    // 0 means no open account of that kind other than except.
    return 0;
}

// The open account other than `except` whose name the text (a LearningKey) holds: the
// longest name, so that "楽天カード" wins over "楽天"; 0 for none.
int AccountNamedIn(const std::string& key, const ledger::AccountBook& accounts, int except) {
    int named = 0;
    size_t longest = 0;
    for (const ledger::Account& a : accounts.Accounts()) {
        const std::string name = LearningKey(a.name);
        // Names that fold to fewer than two bytes are ignored, so a one-letter name cannot match
        // inside any text.
        if (a.id != except && !a.closed && name.size() >= 2 && name.size() > longest &&
            key.find(name) != std::string::npos) {
            named = a.id;
            longest = name.size();
        }
    }
    return named;
}

}  // namespace

// Proposes the other account of a transfer: an open account named in the description first, then
// by the statement account's kind, with ATM words pointing to cash, top-up words to electronic
// money and card words on money out to a card; 0 for none. An account that cannot be found is
// treated as cash.
int TransferByWords(std::string_view description, bool in, const ledger::AccountBook& accounts,
                    int account) {
    const std::string key = LearningKey(description);
    if (key.empty())
        return 0;
    if (const int named = AccountNamedIn(key, accounts, account))
        return named;
    // Statics, folded once on the first call.
    static const std::vector<std::string> atm =
        FoldedWords({"ATM", "ＣＤ", "引出", "引き出し", "預入", "預け入れ", "ｶｰﾄﾞ引出"});
    static const std::vector<std::string> topUp = FoldedWords(
        {"チャージ", "Suica", "PASMO", "ICOCA", "nanaco", "WAON", "Edy", "PayPay", "入金（電子"});
    static const std::vector<std::string> card =
        FoldedWords({"カード", "クレジット", "JCB", "VISA", "MASTER", "AMEX", "アメックス",
                     "セゾン", "ニコス", "オリコ", "ｸﾚｼﾞｯﾄ"});
    static const std::vector<std::string> paid =
        FoldedWords({"入金", "お支払", "支払", "口座振替", "返済", "引落"});
    const ledger::Account* self = accounts.Find(account);
    const ledger::AccountKind kind = self ? self->kind : ledger::AccountKind::Cash;
    // A card account proposes only the bill payment on money in; ATM, top-up and card words never
    // apply to it.
    if (kind == ledger::AccountKind::Card) {
        // A card's statement lists the bill it was paid as money received.
        if (in && HasAny(key, paid)) {
            // The bank that pays this card, unless unset or the card itself, else the first open
            // bank.
            return self->payingId && self->payingId != account
                       ? self->payingId
                       : FirstOfKind(accounts, ledger::AccountKind::Bank, account);
        }
        return 0;
    }
    // A cash account gets no ATM proposal, which would otherwise name another cash account.
    if (HasAny(key, atm) && kind != ledger::AccountKind::Cash)
        return FirstOfKind(accounts, ledger::AccountKind::Cash, account);
    if (HasAny(key, topUp) && kind != ledger::AccountKind::EMoney)
        return FirstOfKind(accounts, ledger::AccountKind::EMoney, account);
    // Card words count only on money out, the bank side of paying a card bill.
    if (!in && HasAny(key, card)) {
        // The card this account pays, else the first card.
        for (const ledger::Account& a : accounts.Accounts()) {
            if (a.kind == ledger::AccountKind::Card && !a.closed && a.payingId == account)
                return a.id;
        }
        return FirstOfKind(accounts, ledger::AccountKind::Card, account);
    }
    return 0;
}

// An account named in the statement's title or file name wins. Then by the mapping's shape:
// separate withdrawal and deposit columns suggest a bank, a signed amount whose plus is an expense
// a card. Then the first open account, and kFirstId when every account is closed.
int ProposeAccount(const StatementTable& table, const ColumnMapping& mapping,
                   const ledger::AccountBook& accounts, std::string_view fileNameUtf8) {
    std::string where;
    // The blank after each text keeps an account name from matching across the join of title and
    // file name.
    for (const std::string_view text : {std::string_view(table.titleText), fileNameUtf8}) {
        try {
            where += LearningKey(ledger::ToCp932(text)) + " ";
        } catch (const ledger::Cp932Error&) {
            // A name with no CP932 form names no account.
        }
    }
    if (const int named = AccountNamedIn(where, accounts, 0))
        return named;
    const int byKind =
        mapping.amount < 0
            ? FirstOfKind(accounts, ledger::AccountKind::Bank, 0)
            : (mapping.positiveIsExpense ? FirstOfKind(accounts, ledger::AccountKind::Card, 0) : 0);
    if (byKind)
        return byKind;
    for (const ledger::Account& a : accounts.Accounts()) {
        if (!a.closed)
            return a.id;
    }
    return ledger::AccountBook::kFirstId;
}

namespace {

// The income category a deposit's words name (利息, 売上, 返金 ...): a listed one of theirs,
// else one that is no salary, else 雑収入 to be added (its name, CP932).
std::optional<std::string> IncomeByWords(const std::string& key,
                                         const ledger::CategoryList& categories) {
    struct Group {
        std::vector<std::string> words;
        std::vector<const char*> names;
    };
    // Groups are tried in order and the first whose words the key holds decides; within it the
    // first of its names that is a listed income category is returned.
    static const std::vector<Group> groups = {
        {FoldedWords({"利息", "利子", "ﾘｿｸ", "ﾘｼ", "金利"}), {"利息", "受取利息", "金利"}},
        {FoldedWords({"売上", "売却", "メルカリ", "ラクマ", "フリマ", "ヤフオク", "買取"}),
         {"売上", "売却", "雑収入"}},
        {FoldedWords({"返金", "払戻", "払い戻し", "キャンセル", "返品"}), {"返金", "払戻"}},
        {FoldedWords({"給与", "給料", "賞与", "ボーナス"}), {"給料", "給与", "賞与"}},
        {FoldedWords({"手当", "年金", "還付"}), {"手当", "年金", "還付"}},
    };
    for (const Group& group : groups) {
        if (!HasAny(key, group.words))
            continue;
        for (const char* name : group.names) {
            const int k = categories.ExactIndex(ledger::ToCp932(name));
            if (k >= 0 && categories.IsIncome(k))
                return categories.Name(k);
        }
        // A deposit of that kind with no category of its name: not the first income
        // category, which is a salary's.
        static const std::vector<std::string> salary = FoldedWords({"給料", "給与", "賞与"});
        // e.g. income categories 給料 and その他収入 give その他収入; with only 給料 listed, the 雑収入 name is
        // returned as a new category.
        const int other = DefaultIncome(categories);
        if (other >= 0 && !HasAny(LearningKey(categories.Name(other)), salary))
            return categories.Name(other);
        return OtherIncomeCategory();
    }
    return std::nullopt;
}

// An entry involves the account as its own account, or as a transfer's destination.
bool TouchesAccount(const BookEntries::Entry& e, int account) {
    return e.accounts.account == account ||
           (ledger::IsTransfer(e.category) && e.accounts.to == account);
}

// Marks the rows that may be an entry the book already holds: the same amount within
// kDoubleDays days, in the statement's account. Each entry is claimed by one row at most:
// first by the rows that are exact doubles, then by the others in statement order, each
// taking the nearest day.
void MarkPossibleDoubles(Preview& preview, const BookEntries& entries, const PreviewBook& book) {
    const bool byAccount = book.accounts && book.accounts->Active();
    // Entries are grouped by unsigned raw amount so each row scans only entries of its own amount;
    // without active accounts every entry is a candidate.
    std::unordered_map<int64_t, std::vector<size_t>> byAmount;
    const std::vector<BookEntries::Entry>& all = entries.All();
    for (size_t k = 0; k < all.size(); ++k) {
        if (!byAccount || TouchesAccount(all[k], book.account))
            byAmount[all[k].amount].push_back(k);
    }
    std::vector<bool> claimed(all.size(), false);
    const auto candidates = [&](const PreviewRow& row) -> const std::vector<size_t>* {
        const auto found = byAmount.find(ledger::AmountOrZero(row.amount).Abs().raw());
        return found == byAmount.end() ? nullptr : &found->second;
    };
    // First pass: each exact double (same date, same amount, description ignoring case) claims its
    // book entry, so the second pass cannot offer that entry to another row.
    for (const PreviewRow& row : preview.rows) {
        if (!row.duplicate)
            continue;
        if (const std::vector<size_t>* same = candidates(row)) {
            for (size_t k : *same) {
                if (!claimed[k] && all[k].date == row.date &&
                    ledger::EqualsIgnoreCase(all[k].description, row.description)) {
                    claimed[k] = true;
                    break;
                }
            }
        }
    }
    const std::string arrow = ledger::ToCp932("→");
    for (PreviewRow& row : preview.rows) {
        if (row.duplicate)
            continue;
        const std::vector<size_t>* same = candidates(row);
        if (!same)
            continue;
        const long day = row.date.ToDays();
        std::optional<size_t> best;
        // Starting one past kDoubleDays limits matches to kDoubleDays days either side; among
        // equal distances the earliest entry in book order is kept.
        long bestDistance = kDoubleDays + 1;
        for (size_t k : *same) {
            const long distance = std::abs(all[k].date.ToDays() - day);
            if (!claimed[k] && distance < bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        if (!best)
            continue;
        claimed[*best] = true;
        const BookEntries::Entry& e = all[*best];
        // The match text shows the entry's date and category, the transfer's accounts when there
        // are accounts, and its description.
        row.match = ledger::FormatSlashDate(e.date) + " " + e.category;
        row.matchDate = e.date;
        if (ledger::IsTransfer(e.category) && book.accounts) {
            row.match += " " + book.accounts->NameOf(e.accounts.account) + arrow +
                         book.accounts->NameOf(e.accounts.to);
        }
        if (!e.description.empty())
            row.match += " " + e.description;
        // A possible double starts unchecked, so importing it needs the user's choice.
        row.checked = false;
    }
}

// The category of the purchase a refund returns: an expense of the same description and
// amount before it, in the statement or in the book; nullopt for none.
std::optional<int> RefundedPurchase(const Preview& preview, const std::string& key,
                                    const std::string& amount, const BookEntries* entries,
                                    const ledger::CategoryList& categories) {
    // The statement's earlier rows are searched newest first, so the nearest earlier purchase
    // decides; income categories and unlisted names are passed over.
    for (auto row = preview.rows.rbegin(); row != preview.rows.rend(); ++row) {
        if (row->amount == amount && LearningKey(row->description) == key) {
            const int k = categories.ExactIndex(row->category);
            if (k >= 0 && !categories.IsIncome(k))
                return k;
        }
    }
    if (!entries)
        return std::nullopt;
    // Book entries hold unsigned raw amounts, so the statement's amount is compared by its
    // absolute value.
    const int64_t raw = ledger::AmountOrZero(amount).Abs().raw();
    for (auto e = entries->All().rbegin(); e != entries->All().rend(); ++e) {
        if (e->amount != raw || LearningKey(e->description) != key)
            continue;
        const int k = categories.ExactIndex(e->category);
        if (k >= 0 && !categories.IsIncome(k))
            return k;
    }
    return std::nullopt;
}

}  // namespace

// Reads each statement row into a PreviewRow, or records its line and reason in unreadable. A
// category comes, in order, from the file's category column, the user's learnt choice, a transfer
// proposal, a refunded purchase on a card, the history, deposit keywords, and last the defaults.
Preview BuildPreview(const StatementTable& table, const ColumnMapping& mapping,
                     const PreviewBook& book) {
    const ledger::CategoryList& categories = book.categories;
    const bool accountsActive = book.accounts && book.accounts->Active();
    const ledger::Account* self = accountsActive ? book.accounts->Find(book.account) : nullptr;
    // A card's statement: a signed amount whose plus is a purchase, or the card account.
    const bool card = (self && self->kind == ledger::AccountKind::Card) ||
                      (!self && mapping.amount >= 0 && mapping.positiveIsExpense);
    Preview preview;
    preview.rows.reserve(table.rows.size());
    for (size_t k = 0; k < table.rows.size(); ++k) {
        const std::vector<std::string>& cells = table.rows[k];
        const int line = table.lineNumbers[k];
        auto refuse = [&](const char* reason) { preview.unreadable.push_back({line, reason}); };
        const std::string& dateCell = CellOf(cells, mapping.date);
        const std::optional<ledger::Date> date = ParseStatementDate(dateCell);
        if (!date) {
            // A total or a note after the data has no date at all; a date that does not
            // read is a fault of the row.
            refuse(std::none_of(dateCell.begin(), dateCell.end(),
                                [](char c) { return c >= '0' && c <= '9'; }) &&
                           dateCell.find("\xEF\xBC") == std::string::npos
                       ? "日付のない行（合計や注記）"
                       : "日付を読めません");
            continue;
        }
        std::optional<std::string> amount;
        bool in = false;
        if (mapping.amount >= 0) {
            amount = ParseStatementAmount(CellOf(cells, mapping.amount));
            if (amount) {
                // With one signed column the sign decides: where plus is an expense a minus is
                // money in, otherwise a plus is; e.g. "-500" on a card statement gives in = true.
                const bool negative = amount->front() == '-';
                in = mapping.positiveIsExpense ? negative : !negative;
                // A zero amount is always treated as money out.
                if (ledger::AmountOrZero(*amount) == ledger::Amount())
                    in = false;
            }
        } else {
            const std::optional<std::string> out =
                ParseStatementAmount(CellOf(cells, mapping.withdrawal));
            const std::optional<std::string> deposit =
                ParseStatementAmount(CellOf(cells, mapping.deposit));
            // The withdrawal wins when both columns are non-zero; a row where both are zero, empty
            // or unreadable has no amount and is refused.
            if (out && ledger::AmountOrZero(*out) != ledger::Amount()) {
                amount = out;
            } else if (deposit && ledger::AmountOrZero(*deposit) != ledger::Amount()) {
                amount = deposit;
                in = true;
            }
        }
        if (!amount) {
            refuse("金額を読めません");
            continue;
        }
        PreviewRow row;
        row.line = line;
        row.date = *date;
        // The amount is stored unsigned with its direction in in; only a card refund below is made
        // negative.
        row.amount = Absolute(*amount);
        row.in = in;
        // A balance that does not read leaves the row without a balance rather than refusing it.
        if (mapping.balance >= 0)
            row.balance = ParseStatementAmount(CellOf(cells, mapping.balance));
        try {
            row.description = ledger::ToCp932(Trimmed(CellOf(cells, mapping.description)));
            std::string memo;
            for (int column : mapping.memo) {
                const std::string part = Trimmed(CellOf(cells, column));
                if (!part.empty())
                    memo += (memo.empty() ? "" : " ") + part;
            }
            row.memo = ledger::ToCp932(memo);
            const std::string key = LearningKey(row.description);
            int category = -1;
            bool chosen = false;  // by the file or the user, not guessed
            // Follows in unless the file's category says otherwise; only the defaults step reads
            // it.
            bool income = in;
            if (mapping.category >= 0) {
                category = categories.ExactIndex(
                    ledger::ToCp932(Trimmed(CellOf(cells, mapping.category))));
                if (category >= 0) {
                    income = categories.IsIncome(category);
                    chosen = true;
                }
            }
            if (!chosen && book.learnt) {
                const auto learnt = book.learnt->find(key);
                if (learnt != book.learnt->end()) {
                    const Learnt& choice = learnt->second;
                    // A learnt transfer is used only with active accounts when its other account
                    // still exists and is not the statement's own; a learnt category only when
                    // listed and of the row's direction.
                    if (ledger::IsTransfer(choice.category) && accountsActive &&
                        choice.other != book.account && book.accounts->Find(choice.other)) {
                        row.other = choice.other;
                        chosen = true;
                    } else if (const int learntCategory = categories.ExactIndex(choice.category);
                               learntCategory >= 0 && categories.IsIncome(learntCategory) == in) {
                        category = learntCategory;
                        chosen = true;
                    }
                }
            }
            if (!chosen && accountsActive) {
                // The transfer written with this text before, else the one its words name.
                row.other = book.history.ProposeTransfer(row.description, in, book.account);
                // A history proposal naming an account that no longer exists is dropped before the
                // keyword guess.
                if (row.other && !book.accounts->Find(row.other))
                    row.other = 0;
                if (!row.other)
                    row.other = TransferByWords(row.description, in, *book.accounts, book.account);
            }
            if (row.other) {
                // A transfer takes the transfer category; category is then unused, as row.category
                // is no longer empty.
                row.category = ledger::TransferCategory();
            } else if (!chosen && in && card) {
                // Money back on a card is a purchase undone: an expense that lowers the
                // month's spending, of the purchase's category where one matches.
                category = RefundedPurchase(preview, key, row.amount, book.entries, categories)
                               .value_or(book.history.Propose(row.description, false, categories)
                                             .value_or(book.defaults.expense));
                if (category >= 0 && ledger::AmountOrZero(row.amount) != ledger::Amount())
                    row.amount = "-" + row.amount;
            } else if (!chosen) {
                const std::optional<int> proposed =
                    book.history.Propose(row.description, in, categories);
                if (proposed) {
                    category = *proposed;
                } else if (const std::optional<std::string> named =
                               in ? IncomeByWords(key, categories) : std::nullopt) {
                    row.category = *named;
                    // newCategory marks a name not yet in the list; ChangeOf counts such a row as
                    // income.
                    row.newCategory = categories.ExactIndex(*named) < 0;
                } else {
                    category = income ? book.defaults.income : book.defaults.expense;
                }
            }
            // A position outside the list, such as an unset default of -1, leaves the category
            // empty and the row unchecked.
            if (!row.other && row.category.empty() && category >= 0 && category < categories.size())
                row.category = categories.Name(category);
        } catch (const ledger::Cp932Error&) {
            refuse("Shift-JISで書けない文字があります");
            continue;
        }
        // Known means the same date, unsigned amount and description, ignoring case, is in the
        // import log or the book.
        row.duplicate =
            book.known.Contains(row.date, ledger::AmountOrZero(row.amount), row.description);
        // Rows start checked only when not already known and categorised.
        row.checked = !row.duplicate && !row.category.empty();
        // The proposal is kept so ImportRows can learn from what the user changed.
        row.proposedCategory = row.category;
        row.proposedOther = row.other;
        preview.rows.push_back(std::move(row));
    }
    // Runs after all rows are read, so each book entry is claimed across the whole statement.
    if (book.entries)
        MarkPossibleDoubles(preview, *book.entries, book);
    return preview;
}

// A row's effect on its account's balance: transfers by direction, listed incomes plus, expenses
// minus (so a negative refund adds back), a new category plus since it is an income, an unknown
// one nothing.
ledger::Amount ChangeOf(const PreviewRow& row, const ledger::CategoryList& categories) {
    const ledger::Amount amount = ledger::AmountOrZero(row.amount);
    if (ledger::IsTransfer(row.category))
        return row.in ? amount.Abs() : -amount.Abs();
    const int k = categories.CategoryIndex(row.category);
    if (k < 0)
        return row.newCategory ? amount : ledger::Amount();
    return categories.IsIncome(k) ? amount : -amount;
}

std::optional<BalanceGap> FirstBalanceGap(
    const Preview& preview, const ledger::CategoryList& categories,
    const std::function<ledger::Amount(const ledger::Date&)>& bookAt) {
    const std::vector<PreviewRow>& rows = preview.rows;
    if (rows.empty())
        return std::nullopt;
    // Statements list their days oldest first or newest first; a day's balance is that of
    // its last row in time.
    const bool newestFirst = rows.front().date > rows.back().date;
    std::map<ledger::Date, size_t> closing;  // the row that closes each day
    std::map<ledger::Date, ledger::Amount> added;
    for (size_t k = 0; k < rows.size(); ++k) {
        const PreviewRow& row = rows[k];
        // For a newest-first statement the first row seen of a day is its last in time, so later
        // rows of that day do not replace it; oldest first, each later row does.
        if (row.balance && (!newestFirst || !closing.count(row.date)))
            closing[row.date] = k;
        // Checked rows add their change on their own day. An unchecked row matched to a book entry
        // on another day counts on the statement's day and is taken off the matched day, as if the
        // entry sat where the statement puts it.
        if (row.checked) {
            added[row.date] += ChangeOf(row, categories);
        } else if (row.matchDate && *row.matchDate != row.date) {
            added[row.date] += ChangeOf(row, categories);
            added[*row.matchDate] -= ChangeOf(row, categories);
        }
    }
    ledger::Amount importedSoFar;
    auto next = added.begin();
    // Days are walked in date order, adding every change up to and including each day before
    // comparing; e.g. a book at 10,000 plus a checked −1,280 matches a statement balance of 8,720.
    for (const auto& [date, k] : closing) {
        while (next != added.end() && next->first <= date)
            importedSoFar += (next++)->second;
        const ledger::Amount statement = ledger::AmountOrZero(*rows[k].balance);
        const ledger::Amount book = bookAt(date) + importedSoFar;
        // Only the first day that disagrees is reported, with the row holding that day's balance.
        if (statement != book)
            return BalanceGap{k, statement, book};
    }
    return std::nullopt;
}

std::optional<std::pair<ledger::Date, ledger::Date>> SpanOf(const StatementTable& table,
                                                            const ColumnMapping& mapping) {
    // Earliest and latest readable dates; nullopt when no row has one.
    std::optional<std::pair<ledger::Date, ledger::Date>> span;
    for (const std::vector<std::string>& cells : table.rows) {
        if (const std::optional<ledger::Date> d = ParseStatementDate(CellOf(cells, mapping.date))) {
            if (!span)
                span = std::pair{*d, *d};
            span->first = std::min(span->first, *d);
            span->second = std::max(span->second, *d);
        }
    }
    return span;
}

ImportBook ImportBook::Load(const std::filesystem::path& path) {
    ImportBook book;
    book.lines_ = ledger::ReadLines(path);
    return book;
}

void ImportBook::Save(const std::filesystem::path& path) const {
    ledger::WriteLinesAtomic(path, lines_);
}

// A table with a header is known by its trimmed headings joined with tabs, one without by its
// column count; headings with no CP932 form give an empty key, which Find and Remember ignore.
std::string ImportBook::KeyOf(const StatementTable& table) {
    std::string key;
    if (!table.header)
        return "columns:" + std::to_string(table.columns);
    for (const std::string& cell : table.headerCells)
        key += Trimmed(cell) + "\t";
    try {
        return ledger::ToCp932(key);
    } catch (const ledger::Cp932Error&) {
        return {};  // not remembered
    }
}

std::optional<ImportBook::Remembered> ImportBook::Find(const std::string& key) const {
    if (key.empty())
        return std::nullopt;
    for (const std::string& line : lines_) {
        const std::vector<std::string> f = ledger::SplitLine(line);
        // Lines under 14 fields are passed over; the balance, account and header-line fields after
        // them are optional, defaulting to -1, 0 and -1, so shorter lines still load.
        if (f.size() < 14 || f[0] != "map" || f[1] != key)
            continue;
        Remembered r;
        // Out-of-range encoding and separator numbers are clamped into range rather than refused.
        r.encoding = static_cast<Encoding>(std::clamp(Number(f[2], 0), 0, 3));
        r.separator = static_cast<Separator>(std::clamp(Number(f[3], 0), 0, 2));
        r.mapping.date = Number(f[4], -1);
        r.mapping.description = Number(f[5], -1);
        r.mapping.amount = Number(f[6], -1);
        r.mapping.withdrawal = Number(f[7], -1);
        r.mapping.deposit = Number(f[8], -1);
        r.mapping.category = Number(f[9], -1);
        // The memo columns are separated by semicolons; the "-" written for none parses to no
        // column.
        std::string_view memo = f[10];
        while (!memo.empty()) {
            const size_t semicolon = memo.find(';');
            const int column = Number(memo.substr(0, semicolon), -1);
            if (column >= 0)
                r.mapping.memo.push_back(column);
            memo = semicolon == std::string_view::npos ? std::string_view()
                                                       : memo.substr(semicolon + 1);
        }
        // Anything but "0" means a positive amount is an expense.
        r.mapping.positiveIsExpense = f[11] != "0";
        r.defaults.expense = Number(f[12], -1);
        r.defaults.income = Number(f[13], -1);
        r.mapping.balance = f.size() > 14 ? Number(f[14], -1) : -1;
        r.account = f.size() > 15 ? Number(f[15], 0) : 0;
        r.headerLine = f.size() > 16 ? Number(f[16], -1) : -1;
        return r;
    }
    return std::nullopt;
}

void ImportBook::Remember(const std::string& key, const Remembered& r) {
    if (key.empty())
        return;
    std::string memo;
    for (int column : r.mapping.memo)
        memo += (memo.empty() ? "" : ";") + std::to_string(column);
    const std::string line = ledger::JoinLine(
        {"map", key, std::to_string(static_cast<int>(r.encoding)),
         std::to_string(static_cast<int>(r.separator)), std::to_string(r.mapping.date),
         std::to_string(r.mapping.description), std::to_string(r.mapping.amount),
         std::to_string(r.mapping.withdrawal), std::to_string(r.mapping.deposit),
         std::to_string(r.mapping.category), memo.empty() ? "-" : memo,
         r.mapping.positiveIsExpense ? "1" : "0", std::to_string(r.defaults.expense),
         std::to_string(r.defaults.income), std::to_string(r.mapping.balance),
         std::to_string(r.account), std::to_string(r.headerLine)});
    // A key's map line is replaced in place, else the new one goes first, where Find, which takes
    // the first match, will see it.
    for (std::string& existing : lines_) {
        const std::vector<std::string> f = ledger::SplitLine(existing);
        if (f.size() >= 2 && f[0] == "map" && f[1] == key) {
            existing = line;
            return;
        }
    }
    lines_.insert(lines_.begin(), line);
}

// Logs each imported row for AddTo; a card refund's minus sign does not matter there, as KnownRows
// compares absolute amounts.
void ImportBook::AddImported(const PreviewRow& row) {
    lines_.push_back(
        ledger::JoinLine({"done", ledger::Yyyymmdd(row.date), row.amount, row.description}));
}

LearntChoices ImportBook::Learnt() const {
    LearntChoices choices;
    for (const std::string& line : lines_) {
        const std::vector<std::string> f = ledger::SplitLine(line);
        // A later learn line for the same key overrides an earlier one; the other account is 0
        // when its field is empty or missing.
        if (f.size() >= 3 && f[0] == "learn" && !f[1].empty())
            choices[f[1]] = {f[2], f.size() > 3 ? Number(f[3], 0) : 0};
    }
    return choices;
}

// Stored under the description's LearningKey, the key BuildPreview looks up; a description that
// folds to nothing is not learnt.
void ImportBook::Learn(const std::string& description, const statement::Learnt& choice) {
    const std::string key = LearningKey(description);
    if (key.empty())
        return;
    const std::string line = ledger::JoinLine(
        {"learn", key, choice.category, choice.other ? std::to_string(choice.other) : ""});
    for (std::string& existing : lines_) {
        const std::vector<std::string> f = ledger::SplitLine(existing);
        if (f.size() >= 2 && f[0] == "learn" && f[1] == key) {
            existing = line;
            return;
        }
    }
    lines_.push_back(line);
}

void ImportBook::AddTo(KnownRows& known) const {
    for (const std::string& line : lines_) {
        const std::vector<std::string> f = ledger::SplitLine(line);
        if (f.size() < 3 || f[0] != "done")
            continue;
        if (const std::optional<ledger::Date> date = ledger::ParseYyyymmdd(f[1]))
            known.Add(*date, ledger::AmountOrZero(f[2]), f.size() > 3 ? f[3] : std::string());
    }
}

// Sorts preview rows into those to import, grouped by day, and counts the rest by why they were
// left out; appends them in one call, and only afterwards logs each imported row and learns the
// corrected proposals.
ImportResult ImportRows(const ledger::MonthStore& store, const Preview& preview, ImportBook& book,
                        const ledger::AccountBook* accounts, int account) {
    ImportResult result;
    result.unreadable = static_cast<int>(preview.unreadable.size());
    std::map<ledger::Date, std::vector<const PreviewRow*>> days;
    for (const PreviewRow& row : preview.rows) {
        // A checked row whose category is empty is counted as not chosen.
        if (row.checked && !row.category.empty())
            days[row.date].push_back(&row);
        else if (row.duplicate)
            ++result.duplicatesSkipped;
        else if (!row.match.empty())
            ++result.possibleSkipped;
        else
            ++result.notChosen;
    }
    const bool byAccount = accounts && accounts->Active();
    std::map<ledger::Date, std::vector<ledger::DayEntry>> entries;
    for (const auto& [date, rows] : days) {
        for (const PreviewRow* row : rows) {
            ledger::DayEntry entry{
                {row->category, row->description, row->amount, row->memo}, {}, {}};
            if (byAccount) {
                // Without a transfer both accounts are the statement's own.
                ledger::EntryAccounts named{account, account};
                if (ledger::IsTransfer(row->category)) {
                    // Money into the statement's account came from the other one.
                    named = row->in ? ledger::EntryAccounts{row->other, account}
                                    : ledger::EntryAccounts{account, row->other};
                }
                ledger::SetAccounts(entry.more, row->category, named);
            }
            entries[date].push_back(std::move(entry));
        }
    }
    // A month file at a time: one durable write holds every day of the month.
    result.imported = store.AppendEntriesToDays(entries, false);
    for (const auto& [date, rows] : days) {
        for (const PreviewRow* row : rows) {
            book.AddImported(*row);
            // A proposal the user corrected is what the next statement proposes.
            if (row->category != row->proposedCategory || row->other != row->proposedOther)
                book.Learn(row->description, {row->category, row->other});
        }
    }
    return result;
}

}  // namespace statement
