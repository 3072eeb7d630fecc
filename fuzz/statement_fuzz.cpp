// The statement reader and its preview, in memory: every input is a table or a refusal with
// a reason; every body row of a table is either previewed or listed as unreadable, with its
// own line number; a previewed row holds a real date, a plain amount (negative only for money
// back on a card's expense) and text that has a CP932 form; a transfer names another account
// of the book. The date and amount forms never accept what they cannot give back. The input's
// first byte also picks whether the statement is a bank's or a card's of a book with accounts.

#include "fuzzsupport.h"

#include "ledger/accounts.h"
#include "ledger/amount.h"
#include "statement/statementformats.h"
#include "statement/statementimport.h"
#include "statement/statementreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzzsupport::AsText(data, size);
    const uint8_t choice = static_cast<uint8_t>(fuzzsupport::TakeByte(input));
    statement::ReadOptions options;
    options.encoding = static_cast<statement::Encoding>(choice % 4);
    options.separator = static_cast<statement::Separator>((choice / 4) % 3);
    if (choice & 0x80)
        options.headerLine = (choice >> 5) & 3;  // none, or one of the first three lines

    if (const std::optional<ledger::Date> d = statement::ParseStatementDate(input))
        FUZZ_CHECK(d->IsValid());
    if (const std::optional<std::string> a = statement::ParseStatementAmount(input))
        FUZZ_CHECK(ledger::IsDecimalNumber(*a));

    auto read = statement::ReadStatement(input, options);
    if (const auto* why = std::get_if<std::string>(&read)) {
        FUZZ_CHECK(!why->empty());
        return 0;
    }
    const auto& table = std::get<statement::StatementTable>(read);
    FUZZ_CHECK(table.rows.size() == table.lineNumbers.size());
    FUZZ_CHECK(table.rows.size() <= statement::kMaxStatementRows);
    const ledger::CategoryList& categories = fuzzsupport::Categories();
    const statement::ColumnMapping mapping = statement::GuessMapping(table, categories);
    static const ledger::AccountBook accounts =
        ledger::AccountBook::FromLines({"account,1,wallet,cash,0", "account,2,bank,bank,0",
                                        "account,3,card,card,0,,open,15,10,1,2"});
    const statement::CategoryHistory history;
    const statement::KnownRows known;
    statement::BookEntries entries;
    entries.Add({ledger::Date{2026, 11, 5}, 1200, categories.Name(0), "x", {}});
    const bool withAccounts = (choice & 0x10) != 0;
    const int account = (choice & 0x20) != 0 ? 3 : 2;
    const statement::Preview preview =
        statement::BuildPreview(table, mapping,
                                {.categories = categories,
                                 .history = history,
                                 .known = known,
                                 .defaults = {0, statement::DefaultIncome(categories)},
                                 .accounts = withAccounts ? &accounts : nullptr,
                                 .account = account,
                                 .entries = &entries});
    FUZZ_CHECK(preview.rows.size() + preview.unreadable.size() == table.rows.size());
    for (const statement::PreviewRow& row : preview.rows) {
        FUZZ_CHECK(row.date.IsValid());
        FUZZ_CHECK(ledger::IsDecimalNumber(row.amount));
        if (row.amount.front() == '-') {
            // Money back on a card: the card account, or a signed amount whose plus is a
            // purchase in a book without accounts.
            const bool card =
                withAccounts ? account == 3 : mapping.amount >= 0 && mapping.positiveIsExpense;
            const int category = categories.ExactIndex(row.category);
            FUZZ_CHECK(card && row.in && category >= 0 && !categories.IsIncome(category));
        }
        if (row.other != 0)
            FUZZ_CHECK(withAccounts && row.other != account && accounts.Find(row.other));
        FUZZ_CHECK(row.line >= 1);
    }
    return 0;
}
