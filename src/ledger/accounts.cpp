/*
 * Reads and writes accounts.dat as a list of lines, each split into fields and tried as an account
 * or a bill. A line that parses as neither, and a parsed line nobody changed, keeps its raw text
 * and is written back as read. AccountBook treats the lines as the record and rebuilds its account
 * and bill vectors from them after every change, so a pointer from Find, FindByName or FindBill
 * lasts only until the next change. The free functions map the fields after an entry's memo to
 * account ids and back; a transfer names two accounts there, any other entry one.
 */
#include "accounts.h"

#include "cp932.h"
#include "csvline.h"
#include "fileerror.h"
#include "textfile.h"

#include <algorithm>

namespace ledger {
namespace {

constexpr std::string_view kAccountKey = "account";
constexpr std::string_view kBillKey = "bill";

// An absent date is stored as an empty field, and DateOf reads an empty field back as no date.
std::string DateText(const std::optional<Date>& date) {
    return date ? Yyyymmdd(*date) : std::string();
}

std::optional<Date> DateOf(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return ParseYyyymmdd(text);
}

int IntOr(std::string_view text, int fallback) {
    return ParseInt(text).value_or(fallback);
}

// The amount as the file keeps it: whole yen without a fraction, else four decimals trimmed.
std::string AmountText(Amount amount) {
    const int64_t raw = amount.raw();
    const int64_t whole = raw / Amount::kScale;
    int64_t fraction = raw % Amount::kScale;
    if (fraction == 0)
        return std::to_string(whole);
    std::string text = (raw < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + ".";
    if (fraction < 0)
        fraction = -fraction;
    // Adding the scale pads the leading zeros: fraction 50 becomes "10050", then "0050", then
    // "005" once trailing zeros go, giving "x.005".
    std::string digits = std::to_string(fraction + Amount::kScale).substr(1);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return text + digits;
}

// Only the first four fields are required; a shorter optional tail takes the defaults through
// `field`, and out-of-range numbers are clamped instead of rejecting the line.
std::optional<Account> ParseAccount(const std::vector<std::string>& f) {
    if (f.size() < 4 || f[0] != kAccountKey)
        return std::nullopt;
    const std::optional<int> id = ParseInt(f[1]);
    const std::optional<AccountKind> kind = KindOfKey(f[3]);
    if (!id || *id <= 0 || f[2].empty() || !kind)
        return std::nullopt;
    auto field = [&f](size_t k) -> std::string_view {
        return k < f.size() ? std::string_view(f[k]) : std::string_view();
    };
    Account a;
    a.id = *id;
    a.name = f[2];
    a.kind = *kind;
    a.opening = AmountOrZero(field(4));
    a.openingDate = DateOf(field(5));
    a.closed = field(6) == "closed";
    a.closingDay = std::clamp(IntOr(field(7), 0), 0, 31);
    a.paymentDay = std::clamp(IntOr(field(8), 27), 0, 31);
    a.paymentMonths = std::clamp(IntOr(field(9), 1), 1, 2);
    // A negative paying account becomes 0.
    a.payingId = std::max(IntOr(field(10), 0), 0);
    a.reconciled = DateOf(field(11));
    return a;
}

// Writes all twelve fields in the order ParseAccount reads them.
std::string JoinAccount(const Account& a) {
    return JoinLine({std::string(kAccountKey), std::to_string(a.id), a.name,
                     std::string(KindKey(a.kind)), AmountText(a.opening), DateText(a.openingDate),
                     a.closed ? "closed" : "open", std::to_string(a.closingDay),
                     std::to_string(a.paymentDay), std::to_string(a.paymentMonths),
                     std::to_string(a.payingId), DateText(a.reconciled)});
}

// Accepts only the exact words "paid" and "skipped"; any other line stays raw and unparsed.
std::optional<CardBill> ParseBill(const std::vector<std::string>& f) {
    if (f.size() < 4 || f[0] != kBillKey)
        return std::nullopt;
    const std::optional<int> id = ParseInt(f[1]);
    const std::optional<Date> closing = DateOf(f[2]);
    if (!id || !closing || (f[3] != "paid" && f[3] != "skipped"))
        return std::nullopt;
    return CardBill{*id, *closing,
                    f[3] == "paid" ? CardBill::Outcome::Paid : CardBill::Outcome::Skipped};
}

std::string JoinBill(const CardBill& b) {
    return JoinLine({std::string(kBillKey), std::to_string(b.cardId), Yyyymmdd(b.closing),
                     b.outcome == CardBill::Outcome::Paid ? "paid" : "skipped"});
}

}  // namespace

std::string_view KindKey(AccountKind kind) {
    switch (kind) {
        case AccountKind::Cash:
            return "cash";
        case AccountKind::Bank:
            return "bank";
        case AccountKind::Card:
            return "card";
        case AccountKind::EMoney:
            return "emoney";
    }
    // Reached only for a value outside the four enumerators.
    return "cash";
}

// Inverts KindKey by trying each kind, so the two stay in step when a kind is added to both.
std::optional<AccountKind> KindOfKey(std::string_view key) {
    for (AccountKind kind :
         {AccountKind::Cash, AccountKind::Bank, AccountKind::Card, AccountKind::EMoney}) {
        if (KindKey(kind) == key)
            return kind;
    }
    return std::nullopt;
}

// Rebuild runs after each line so that Find sees the accounts of the earlier lines: with two lines
// of id 3, the second keeps its raw text and is written back but is no account.
AccountBook AccountBook::FromLines(const std::vector<std::string>& lines) {
    AccountBook book;
    for (const std::string& raw : lines) {
        const std::vector<std::string> fields = SplitLine(raw);
        Line line{raw, ParseAccount(fields), ParseBill(fields)};
        // An id already taken is a line the program did not write: kept, but not an account.
        if (line.account && book.Find(line.account->id))
            line.account.reset();
        book.lines_.push_back(std::move(line));
        book.Rebuild();
    }
    return book;
}

AccountBook AccountBook::Load(const std::filesystem::path& path) {
    return FromLines(ReadLines(path));
}

void AccountBook::Save(const std::filesystem::path& path) const {
    WriteLinesAtomic(path, Lines());
}

// A line with raw text is written as read; one emptied by a change is joined anew. A blank line
// read from the file has empty raw and no parse, so it is not written back.
std::vector<std::string> AccountBook::Lines() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& line : lines_) {
        if (!line.raw.empty())
            out.push_back(line.raw);
        else if (line.account)
            out.push_back(JoinAccount(*line.account));
        else if (line.bill)
            out.push_back(JoinBill(*line.bill));
    }
    return out;
}

void AccountBook::Rebuild() {
    accounts_.clear();
    bills_.clear();
    for (const Line& line : lines_) {
        if (line.account)
            accounts_.push_back(*line.account);
        if (line.bill)
            bills_.push_back(*line.bill);
    }
}

const Account* AccountBook::Find(int id) const {
    for (const Account& a : accounts_) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

const Account* AccountBook::FindByName(std::string_view name) const {
    for (const Account& a : accounts_) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

std::string AccountBook::NameOf(int id) const {
    if (const Account* a = Find(id))
        return a->name;
    return ToCp932("口座") + std::to_string(id);
}

// The line has no raw text, so Lines writes it through JoinAccount.
AccountBook AccountBook::OneAccount(const std::string& name) {
    Account first;
    first.id = kFirstId;
    first.name = name;
    AccountBook book;
    book.lines_.push_back({{}, first, {}});
    book.Rebuild();
    return book;
}

// The next id is one past the largest id on any account line, at least kFirstId: ids 1 and 4 give
// 5, and an empty book first gets account 1 so the new one is 2.
int AccountBook::Add(Account account, const std::string& firstName) {
    if (accounts_.empty())
        lines_.push_back(OneAccount(firstName).lines_.front());
    int next = kFirstId;
    for (const Line& line : lines_) {
        if (line.account)
            next = std::max(next, line.account->id + 1);
    }
    account.id = next;
    lines_.push_back({{}, std::move(account), {}});
    Rebuild();
    return next;
}

// Clearing raw makes Lines write the changed account from its fields.
void AccountBook::Update(const Account& account) {
    for (Line& line : lines_) {
        if (line.account && line.account->id == account.id) {
            line.account = account;
            line.raw.clear();
        }
    }
    Rebuild();
}

void AccountBook::Move(int id, int to) {
    // The account lines change places among themselves; every other line keeps its place.
    std::vector<size_t> slots;
    std::vector<Line> accountLines;
    for (size_t k = 0; k < lines_.size(); ++k) {
        if (lines_[k].account) {
            slots.push_back(k);
            accountLines.push_back(lines_[k]);
        }
    }
    auto it = std::find_if(accountLines.begin(), accountLines.end(),
                           [id](const Line& line) { return line.account->id == id; });
    if (it == accountLines.end())
        return;
    Line moved = *it;
    accountLines.erase(it);
    // A position past the end puts the account last.
    to = std::clamp(to, 0, static_cast<int>(accountLines.size()));
    accountLines.insert(accountLines.begin() + to, moved);
    for (size_t k = 0; k < slots.size(); ++k)
        lines_[slots[k]] = accountLines[k];
    Rebuild();
}

// A bill is identified by card and closing date; a second record for the same pair replaces the
// first in its place.
void AccountBook::SetBill(const CardBill& bill) {
    for (Line& line : lines_) {
        if (line.bill && line.bill->cardId == bill.cardId && line.bill->closing == bill.closing) {
            line.bill = bill;
            line.raw.clear();
            Rebuild();
            return;
        }
    }
    lines_.push_back({{}, {}, bill});
    Rebuild();
}

const CardBill* AccountBook::FindBill(int cardId, const Date& closing) const {
    for (const CardBill& b : bills_) {
        if (b.cardId == cardId && b.closing == closing)
            return &b;
    }
    return nullptr;
}

const std::string& TransferCategory() {
    // Converted once on first use and shared by every caller.
    static const std::string category = ToCp932("振替");
    return category;
}

bool IsTransfer(std::string_view category) {
    return category == TransferCategory();
}

// A line of five fields or fewer yields no fields.
std::vector<std::string> FieldsAfterMemo(const std::vector<std::string>& lineFields) {
    return {lineFields.size() > 5 ? lineFields.begin() + 5 : lineFields.end(), lineFields.end()};
}

// A missing, unreadable, zero or negative field counts as the first account; for a non-transfer,
// `to` repeats `account`.
EntryAccounts AccountsOf(std::string_view category, const std::vector<std::string>& more) {
    auto id = [&more](size_t k) {
        if (k >= more.size())
            return AccountBook::kFirstId;
        const std::optional<int> value = ParseInt(more[k]);
        return value && *value > 0 ? *value : AccountBook::kFirstId;
    };
    EntryAccounts accounts;
    accounts.account = id(0);
    accounts.to = IsTransfer(category) ? id(1) : accounts.account;
    return accounts;
}

std::string EntryAccountNames(const AccountBook& accounts, std::string_view category,
                              const std::vector<std::string>& more) {
    static const std::string arrow = ToCp932("→");
    const EntryAccounts ids = AccountsOf(category, more);
    std::string names = accounts.NameOf(ids.account);
    if (IsTransfer(category))
        names += arrow + accounts.NameOf(ids.to);
    return names;
}

// A row turning from a transfer into an expense of the first account: more {"2","5"} becomes
// {"",""}, then the trailing pops leave it empty, as an older version writes it.
void SetAccounts(std::vector<std::string>& more, std::string_view category,
                 const EntryAccounts& accounts) {
    const bool transfer = IsTransfer(category);
    const size_t used = transfer ? 2 : 1;
    if (more.size() < used)
        more.resize(used);
    if (transfer) {
        more[0] = std::to_string(accounts.account);
        more[1] = std::to_string(accounts.to);
    } else {
        more[0] = accounts.account == AccountBook::kFirstId ? std::string()
                                                            : std::to_string(accounts.account);
        // The arriving account of a row that was a transfer goes with the transfer.
        if (more.size() == 2)
            more[1].clear();
    }
    // Dropping trailing empty fields keeps a first-account entry's line free of added commas,
    // while a non-empty field written by another tool stops the trimming.
    while (!more.empty() && more.back().empty())
        more.pop_back();
}

}  // namespace ledger
