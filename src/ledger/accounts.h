#pragma once

#include "amount.h"
#include "date.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// Where money is kept: the wallet, a bank account, a credit card, an e-money card.
enum class AccountKind { Cash, Bank, Card, EMoney };

// One account of accounts.dat. Names are CP932 bytes. An entry names its account by `id`,
// which never changes, so that a rename is one line of accounts.dat and no month file.
struct Account {
    int id = 0;
    std::string name;
    AccountKind kind = AccountKind::Cash;
    // The balance at the start of `openingDate`; entries dated before it do not move it.
    Amount opening;
    std::optional<Date> openingDate;
    // A closed account is offered in no choice but stays in every report.
    bool closed = false;
    // A card's bill: purchases up to its closing day (0: the month's last day) are paid on its
    // payment day (0: the last day), `paymentMonths` (1 or 2) months after the closing, from
    // the account `payingId`.
    int closingDay = 0;
    int paymentDay = 27;
    int paymentMonths = 1;
    int payingId = 0;
    // The last day the user counted the real balance and booked the difference.
    std::optional<Date> reconciled;

    bool IsCard() const { return kind == AccountKind::Card; }
};

// What became of a card's bill: the statement that closed on `closing`.
struct CardBill {
    enum class Outcome { Paid, Skipped };
    int cardId = 0;
    Date closing;
    Outcome outcome = Outcome::Paid;
};

// The book's accounts, accounts.dat in the book's folder (CP932, CR LF), one line each, in the
// order they are shown:
//   account,id,名前,kind,開始残高,開始日,open|closed,締め日,支払日,支払月,支払口座,残高確認日
//   bill,カードid,締め日yyyymmdd,paid|skipped
// kind is cash, bank, card or emoney. Lines are split and joined by the ledger's line rules; a
// line of any other shape, and every line nobody changed, is written back byte for byte in its
// place. A book without the file has one account: every entry is the first account's.
class AccountBook {
public:
    // The account of every entry that names none (all entries of a book from before accounts).
    static constexpr int kFirstId = 1;

    AccountBook() = default;
    // A book's one account: the cash account `name` (kFirstId) that holds every entry.
    static AccountBook OneAccount(const std::string& name);
    static AccountBook FromLines(const std::vector<std::string>& lines);
    // No file: no accounts. Throws FileError when the file exists but cannot be read.
    static AccountBook Load(const std::filesystem::path& path);
    // Writes the lines atomically. Throws FileError; the file is then as it was.
    void Save(const std::filesystem::path& path) const;
    std::vector<std::string> Lines() const;

    // The accounts in the order they are shown (closed ones included).
    const std::vector<Account>& Accounts() const { return accounts_; }
    // Whether entries are kept apart by account: the book has a second account.
    bool Active() const { return accounts_.size() > 1; }
    const Account* Find(int id) const;
    // The first account of that name (exact bytes), or null.
    const Account* FindByName(std::string_view name) const;
    // The name shown for an account id: its name, or "口座n" for an id the file does not
    // list (an entry written by a later version, or an account removed by hand).
    std::string NameOf(int id) const;

    // Adds an account at the end with the next free id, and returns that id. A book without
    // accounts gets its first account first (cash, named `firstName`): the entries it holds
    // are that account's.
    int Add(Account account, const std::string& firstName);
    // Replaces the account of the same id (its line is written anew).
    void Update(const Account& account);
    // Moves the account to position `to` among the accounts.
    void Move(int id, int to);

    const std::vector<CardBill>& Bills() const { return bills_; }
    // Records what became of a card's bill (replacing an earlier record of the same bill).
    void SetBill(const CardBill& bill);
    const CardBill* FindBill(int cardId, const Date& closing) const;

private:
    // A line of the file: an account, a bill, or another line kept as it was read.
    struct Line {
        std::string raw;  // as read; empty once the line was changed
        std::optional<Account> account;
        std::optional<CardBill> bill;
    };
    // The accounts and bills again from the lines, in their order.
    void Rebuild();

    std::vector<Line> lines_;
    std::vector<Account> accounts_;
    std::vector<CardBill> bills_;
};

// The text accounts.dat stores for a kind, and the kind of a stored text.
std::string_view KindKey(AccountKind kind);
std::optional<AccountKind> KindOfKey(std::string_view key);

// The category a transfer between two accounts is written with. It is never a listed
// category, so that every total, older versions' included, passes the line over.
const std::string& TransferCategory();
bool IsTransfer(std::string_view category);

// The accounts an entry names in the fields after its fifth (`more`): a transfer names where
// the money leaves and where it arrives, any other entry the one account it moves. An empty
// or unreadable field is the first account.
struct EntryAccounts {
    int account = AccountBook::kFirstId;  // for a transfer: where it leaves
    int to = AccountBook::kFirstId;       // a transfer only: where it arrives
};
EntryAccounts AccountsOf(std::string_view category, const std::vector<std::string>& more);
// The fields of a month file's line after its fifth (the memo): where `more` stands.
std::vector<std::string> FieldsAfterMemo(const std::vector<std::string>& lineFields);
// The accounts of an entry by name (CP932), as the page, the export and the print show them:
// the account, or for a transfer both joined by an arrow ("銀行→財布").
std::string EntryAccountNames(const AccountBook& accounts, std::string_view category,
                              const std::vector<std::string>& more);

// Sets the fields after the fifth to name those accounts: nothing for an entry of the first
// account (the line stays as an older version writes it), the account for another entry,
// both for a transfer. Fields after those, written by another tool, are kept.
void SetAccounts(std::vector<std::string>& more, std::string_view category,
                 const EntryAccounts& accounts);

}  // namespace ledger
