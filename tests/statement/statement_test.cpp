#include "csvexport/csvexport.h"
#include "ledger/accountbalances.h"
#include "ledger/cp932.h"
#include "ledger/gridcellfile.h"
#include "statement/statementformats.h"
#include "statement/statementimport.h"
#include "statement/statementreader.h"
#include "support/categories.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using ledger::Date;
using ledger::ToCp932;
using namespace statement;

namespace {

// 食費, 日用品 and 交通費 (expenses), 給料 and その他収入 (incomes).
ledger::CategoryList Categories() {
    return testsupport::CategoriesOf(
        {{"食費"}, {"日用品"}, {"交通費"}, {"給料", true}, {"その他収入", true}});
}

// The preview against the categories, a history and the rows known, as before accounts.
Preview PreviewOf(const StatementTable& table, const ColumnMapping& mapping,
                  const ledger::CategoryList& categories, const CategoryHistory& history,
                  const KnownRows& known, Defaults defaults) {
    return BuildPreview(
        table, mapping,
        {.categories = categories, .history = history, .known = known, .defaults = defaults});
}

StatementTable Read(const std::string& bytes, const ReadOptions& options = {}) {
    auto result = ReadStatement(bytes, options);
    EXPECT_TRUE(std::holds_alternative<StatementTable>(result))
        << (std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "");
    return std::holds_alternative<StatementTable>(result) ? std::get<StatementTable>(result)
                                                          : StatementTable{};
}

TEST(StatementForms, DatesAndAmountsAsStatementsWriteThem) {
    const std::pair<const char*, const char*> dates[] = {
        {"2024/12/10", "20241210"},
        {"2024/1/5", "20240105"},
        {"2024-12-10", "20241210"},
        {"20241210", "20241210"},
        {"2024年12月10日", "20241210"},
        {"２０２４／１２／１０", "20241210"},
        {"R6.12.10", "20241210"},
        {"r6.12.10", "20241210"},
        {"令和6年12月10日", "20241210"},
        {"令和元年5月1日", "20190501"},
        {"H31.4.30", "20190430"},
        {"平成31年4月30日", "20190430"},
        {"2024/12/10 13:05", "20241210"},
        {" \"2024/02/29\" ", "20240229"},
        {"2023/02/29", ""},
        {"12/10", ""},
        {"2024/13/01", ""},
        {"R6.12", ""},
        {"abc", ""},
        {"", ""},
        {"2024/12/10x", ""},
        {"1234567", ""},
    };
    for (const auto& [text, expected] : dates) {
        const std::optional<Date> d = ParseStatementDate(text);
        EXPECT_EQ(d ? ledger::Yyyymmdd(*d) : std::string(), expected) << text;
    }
    const std::pair<const char*, const char*> amounts[] = {
        {"1,280", "1280"},
        {"￥1,280", "1280"},
        {"1,280円", "1280"},
        {"-1,280", "-1280"},
        {"△1,280", "-1280"},
        {"▲500", "-500"},
        {"１，２８０", "1280"},
        {"\"3,000\"", "3000"},
        {"+200", "200"},
        {"12.5", "12.5"},
        {"", ""},
        {"12,80", ""},
        {"abc", ""},
        {"1e3", ""},
        {"△-5", ""},
    };
    for (const auto& [text, expected] : amounts)
        EXPECT_EQ(ParseStatementAmount(text).value_or(""), expected) << text;
}

TEST(StatementReader, DetectsEncodingSeparatorAndHeader) {
    const std::string utf8 =
        "日付\t摘要\tお支払金額\tお預り金額\t差引残高\r\n"
        "2024/12/01\tスーパー\t1,280\t\t98,720\r\n";
    StatementTable t = Read(utf8);
    EXPECT_EQ(t.encoding, Encoding::Utf8);
    EXPECT_EQ(t.separator, Separator::Tab);
    EXPECT_TRUE(t.header);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][1], "スーパー");
    EXPECT_EQ(t.lineNumbers[0], 2);

    t = Read("\xEF\xBB\xBF" +
             std::string("利用日,利用店名,利用金額\n2024/12/02,\"カフェ, 駅前\",450\n"));
    EXPECT_EQ(t.encoding, Encoding::Utf8Bom);
    EXPECT_EQ(t.separator, Separator::Comma);
    EXPECT_EQ(t.headerCells[0], "利用日");
    EXPECT_EQ(t.rows[0][1], "カフェ, 駅前");

    t = Read(ToCp932("利用日,利用店名,利用金額\r\n2024/12/02,コンビニ,300\r\n"));
    EXPECT_EQ(t.encoding, Encoding::Cp932);
    EXPECT_EQ(t.rows[0][1], "コンビニ");
    // What the user sets wins over what is detected.
    t = Read(ToCp932("2024/12/02,コンビニ,300\r\n"), {Encoding::Cp932, Separator::Tab, 0});
    EXPECT_EQ(t.separator, Separator::Tab);
    EXPECT_EQ(t.rows[0].size(), 1u);
    // 見出しの行 set by hand: the lines before it are skipped, "none" reads every line.
    const std::string titled = ToCp932("明細,2024年12月\r\n日付,摘要,金額\r\n2024/12/02,a,1\r\n");
    t = Read(titled, {Encoding::Auto, Separator::Auto, 2});
    EXPECT_EQ(t.headerLine, 2);
    EXPECT_EQ(t.skippedLines, std::vector<int>{1});
    EXPECT_EQ(t.rows.size(), 1u);
    t = Read(titled, {Encoding::Auto, Separator::Auto, 0});
    EXPECT_FALSE(t.header);
    EXPECT_EQ(t.rows.size(), 3u);
}

TEST(StatementReader, WhatIsNoStatementIsRefusedWithAReason) {
    const std::pair<std::string, const char*> cases[] = {
        {std::string("PK\x03\x04\0\0binary", 12), "文字でない"},
        {std::string(kMaxStatementBytes + 1, 'a'), "大きすぎます"},
        {std::string(kMaxLineBytes + 10, 'a'), "長すぎます"},
        {"\r\n\r\n , \r\n", "行がありません"},
    };
    for (const auto& [bytes, reason] : cases) {
        const auto result = ReadStatement(bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << reason;
        EXPECT_NE(std::get<std::string>(result).find(reason), std::string::npos)
            << std::get<std::string>(result);
    }
}

TEST(StatementImport, ProposalIsTheMostUsedCategoryTiesToTheLatest) {
    const ledger::CategoryList categories = Categories();
    CategoryHistory h;
    h.Add(ToCp932("ドラッグストア"), 0, {2024, 1, 1});  // 食費
    h.Add(ToCp932("ドラッグストア"), 1, {2024, 3, 1});  // 日用品, the later of a tie
    h.Add(ToCp932("ＳＵＰＥＲ"), 0, {2024, 1, 1});
    h.Add(ToCp932("ＳＵＰＥＲ"), 0, {2024, 1, 2});
    h.Add(ToCp932("ＳＵＰＥＲ"), 1, {2024, 5, 1});
    h.Add(ToCp932("ＳＵＰＥＲ"), 4, {2024, 5, 1});  // an income of the same text
    EXPECT_EQ(h.Propose(ToCp932("ドラッグストア"), false, categories), 1);
    EXPECT_EQ(h.Propose(ToCp932("ｓｕｐｅｒ"), false, categories), 0);  // letter case aside
    EXPECT_EQ(h.Propose(ToCp932("ＳＵＰＥＲ"), true, categories), 4);
    EXPECT_EQ(h.Propose(ToCp932("新しい店"), false, categories), std::nullopt);
}

class StatementBookTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    ledger::MonthStore store{dir.path()};
    ledger::CategoryList categories = Categories();

    std::string Month(const char* yyyymm) {
        return ledger::FromCp932(testsupport::ReadBytes(dir / (std::string(yyyymm) + ".csv")));
    }
};

// A bank statement over three months (withdrawals and deposits in their own columns): the
// categories proposed from the book, duplicates of the book and of an earlier import
// unchecked, unreadable rows listed by line, and the month files' bytes after the import.
TEST_F(StatementBookTest, BankStatementOverThreeMonths) {
    testsupport::WriteBytes(dir / "202410.csv", ToCp932("20241005,日用品,ドラッグストア,980,\r\n"));
    testsupport::WriteBytes(dir / "202411.csv", ToCp932("20241125,給料,給与,250000,\r\n"));
    const StatementTable table =
        Read(ToCp932("日付,摘要,お支払金額,お預り金額,差引残高,メモ\r\n"
                     "2024/10/31,ドラッグストア,\"1,200\",,100000,\r\n"
                     "2024/11/25,給与,,\"250,000\",350000,\r\n"  // in the book: 重複
                     "2024/11/26,ATM,１０，０００,,340000,手数料なし\r\n"
                     "2024/11/31,謎,100,,0,\r\n"        // no such day
                     "2024/12/01,コンビニ,abc,,0,\r\n"  // no amount
                     "R6.12.2,利息,,3,340003,\r\n"));
    const ColumnMapping mapping = GuessMapping(table, categories);
    EXPECT_EQ(mapping.date, 0);
    EXPECT_EQ(mapping.description, 1);
    EXPECT_EQ(mapping.withdrawal, 2);
    EXPECT_EQ(mapping.deposit, 3);
    EXPECT_EQ(mapping.memo, std::vector<int>{5});
    const CategoryHistory history = CategoryHistory::FromBook(store, categories, {2024, 12, 10});
    KnownRows known;
    known.AddBook(store, {2024, 10, 1}, {2024, 12, 31});
    ImportBook imports;
    Preview p = PreviewOf(table, mapping, categories, history, known, {0, 4});
    ASSERT_EQ(p.rows.size(), 4u);
    ASSERT_EQ(p.unreadable.size(), 2u);
    EXPECT_EQ(p.unreadable[0].line, 5);
    EXPECT_EQ(p.unreadable[1].line, 6);
    EXPECT_EQ(ledger::FromCp932(p.rows[0].category), "日用品");  // as the book used it
    EXPECT_TRUE(p.rows[1].duplicate);
    EXPECT_FALSE(p.rows[1].checked);
    EXPECT_EQ(ledger::FromCp932(p.rows[2].category), "食費");  // the expense default
    EXPECT_EQ(p.rows[2].amount, "10000");
    EXPECT_EQ(ledger::FromCp932(p.rows[2].memo), "手数料なし");
    EXPECT_EQ(ledger::FromCp932(p.rows[3].category), "その他収入");  // the income default

    const ImportResult r = ImportRows(store, p, imports);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.duplicatesSkipped, 1);
    EXPECT_EQ(r.unreadable, 2);
    EXPECT_EQ(Month("202410"),
              "20241005,日用品,ドラッグストア,980,\r\n"
              "20241031,日用品,ドラッグストア,1200,\r\n");
    EXPECT_EQ(Month("202411"),
              "20241125,給料,給与,250000,\r\n20241126,食費,ATM,10000,手数料なし\r\n");
    EXPECT_EQ(Month("202412"), "20241202,その他収入,利息,3,\r\n");

    // The same statement again: every row is known, from the book or from import.dat.
    testsupport::WriteBytes(dir / "202412.csv", "");  // the user deleted the interest
    imports.Save(dir / "import.dat");
    KnownRows again;
    again.AddBook(store, {2024, 10, 1}, {2024, 12, 31});
    ImportBook::Load(dir / "import.dat").AddTo(again);
    p = PreviewOf(table, mapping, categories, history, again, {0, 4});
    for (const PreviewRow& row : p.rows)
        EXPECT_TRUE(row.duplicate) << row.line;
}

// A card statement with one signed amount; the mapping is remembered by its header line.
TEST_F(StatementBookTest, CardStatementAndItsRememberedMapping) {
    const StatementTable table =
        Read("利用日,利用店名,利用金額\n2024/12/03,書店,1980\n2024/12/04,返品,-500\n");
    ColumnMapping mapping = GuessMapping(table, categories);
    EXPECT_EQ(mapping.amount, 2);
    EXPECT_TRUE(mapping.positiveIsExpense);
    const Preview p = PreviewOf(table, mapping, categories, {}, {}, {2, 3});
    EXPECT_EQ(ledger::FromCp932(p.rows[0].category), "交通費");
    // Money back on a card is a refund, an expense that lowers spending, not a salary.
    EXPECT_EQ(ledger::FromCp932(p.rows[1].category), "交通費");
    EXPECT_EQ(p.rows[1].amount, "-500");

    ImportBook book = ImportBook::FromLines({"# kept", "done,20240101,1,x"});
    mapping.memo = {0, 1};
    book.Remember(ImportBook::KeyOf(table), {mapping, Encoding::Utf8, Separator::Comma, {2, 3}});
    book.Save(dir / "import.dat");
    const std::optional<ImportBook::Remembered> found =
        ImportBook::Load(dir / "import.dat").Find(ImportBook::KeyOf(table));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mapping, mapping);
    EXPECT_EQ(found->defaults.expense, 2);
    EXPECT_EQ(found->encoding, Encoding::Utf8);
    EXPECT_EQ(testsupport::ReadBytes(dir / "import.dat").substr(0, 4), "map,");
    EXPECT_NE(testsupport::ReadBytes(dir / "import.dat").find("# kept\r\ndone,20240101,1,x\r\n"),
              std::string::npos);
}

// The program's own export imports back, in each of its three layouts, into the same rows.
TEST_F(StatementBookTest, OwnExportRoundTripsInEveryLayout) {
    const std::vector<std::string> lines = {ToCp932("20241201,食費,パン,300,朝"),
                                            ToCp932("20241225,給料,給与,250000,")};
    for (auto mode : {csvexport::ExportMode::ExpenseNegative, csvexport::ExportMode::IncomeNegative,
                      csvexport::ExportMode::SplitColumns}) {
        std::string bytes;
        for (const std::string& line : csvexport::ExportLines(lines, categories, mode))
            bytes += line + "\r\n";
        const StatementTable table = Read(bytes);
        EXPECT_FALSE(table.header);
        const Preview p =
            PreviewOf(table, GuessMapping(table, categories), categories, {}, {}, {0, 4});
        ASSERT_EQ(p.rows.size(), 2u) << static_cast<int>(mode);
        std::vector<std::string> back;
        for (const PreviewRow& row : p.rows) {
            back.push_back(ledger::Yyyymmdd(row.date) + "," + row.category + "," + row.description +
                           "," + row.amount + "," + row.memo);
        }
        EXPECT_EQ(back, lines) << static_cast<int>(mode);
    }
}

}  // namespace

namespace {

// A household with a wallet, a bank account and the card the bank pays, and the entries the
// book held before its statements came: salary and rent by recurring entry, electricity
// typed on the day the bill came.
class AccountStatementTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    ledger::MonthStore store{dir.path()};
    ledger::CategoryList categories = testsupport::CategoriesOf({{"食費"},
                                                                 {"日用品"},
                                                                 {"住居"},
                                                                 {"水道光熱"},
                                                                 {"給料", true},
                                                                 {"利息", true},
                                                                 {"その他収入", true}});
    ledger::AccountBook accounts = ledger::AccountBook::FromLines(
        {ToCp932("account,1,財布,cash,0"), ToCp932("account,2,銀行,bank,300000,20261001"),
         ToCp932("account,3,カード,card,0,,open,15,10,1,2")});
    ImportBook imports;
    CategoryHistory history;

    void SetUp() override {
        testsupport::WriteBytes(dir / "202610.csv",
                                ToCp932("20261015,食費,スーパーハナマル,2100,\r\n"
                                        "20261020,日用品,ドラッグストア,800,,3\r\n"
                                        "20261030,水道光熱,電気代,6800,,2\r\n"));
        testsupport::WriteBytes(dir / "202611.csv", ToCp932("20261125,給料,給与,285000,,2\r\n"
                                                            "20261127,住居,家賃,85000,,2\r\n"));
        history = CategoryHistory::FromBook(store, categories, {2026, 12, 1});
    }

    // The preview of a statement as the window makes it, for the account `account`.
    Preview PreviewFor(const StatementTable& table, const ColumnMapping& mapping, int account) {
        KnownRows known;
        const auto span = SpanOf(table, mapping);
        known.AddBook(store, span->first, span->second);
        imports.AddTo(known);
        const BookEntries entries =
            BookEntries::Read(store, span->first.AddMonths(-3), span->second.AddDays(kDoubleDays));
        const LearntChoices learnt = imports.Learnt();
        return BuildPreview(table, mapping,
                            {.categories = categories,
                             .history = history,
                             .known = known,
                             .defaults = {0, DefaultIncome(categories)},
                             .learnt = &learnt,
                             .accounts = &accounts,
                             .account = account,
                             .entries = &entries});
    }

    // Each row as "費目 金額 相手口座 [重複の可能性: …]", and whether it is checked.
    std::vector<std::string> Rows(const Preview& p) {
        std::vector<std::string> rows;
        for (const PreviewRow& row : p.rows) {
            rows.push_back(ledger::FromCp932(row.category) + " " + row.amount +
                           (row.other ? " " + ledger::FromCp932(accounts.NameOf(row.other)) : "") +
                           (row.match.empty() ? "" : " ?" + ledger::FromCp932(row.match)) +
                           (row.checked ? " ✓" : ""));
        }
        return rows;
    }

    std::string Month(const char* yyyymm) {
        return ledger::FromCp932(testsupport::ReadBytes(dir / (std::string(yyyymm) + ".csv")));
    }
};

// The bank's statement (UTF-8 with a BOM, title lines, quoted amounts, a balance column and
// a total line) and then the card's of the same month (CP932, its own title lines): every
// purchase once, the card's debit a transfer both statements name, the salary and rent the
// book holds caught though the bank writes them its own way, the refund lowering spending,
// and the balance column agreeing with the book until a row is left out.
TEST_F(AccountStatementTest, BankAndCardStatementsOfOneMonth) {
    const StatementTable bank =
        Read("\xEF\xBB\xBF" + std::string("口座番号,1234567\r\n"
                                          "照会期間,2026/11/01～2026/11/30\r\n"
                                          "取引日,摘要,お引出し,お預入れ,残高\r\n"
                                          "2026/11/02,ﾃﾞﾝｷﾀﾞｲ,\"6,800\",,\"293,200\"\r\n"
                                          "2026/11/05,ATM,\"20,000\",,\"273,200\"\r\n"
                                          "2026/11/10,JCBカード,\"12,000\",,\"261,200\"\r\n"
                                          "2026/11/20,決算お利息,,3,\"261,203\"\r\n"
                                          "2026/11/21,メルカリ,,\"1,500\",\"262,703\"\r\n"
                                          "2026/11/25,ｷﾕｳﾖ ｶ)ﾊﾅﾏﾙ,,\"285,000\",\"547,703\"\r\n"
                                          "2026/11/26,ﾔﾁﾝ,\"85,000\",,\"462,703\"\r\n"
                                          "合計,,\"123,800\",\"286,503\",\r\n"));
    EXPECT_EQ(bank.headerLine, 3);
    EXPECT_EQ(bank.skippedLines, (std::vector<int>{1, 2}));
    const ColumnMapping bankMapping = GuessMapping(bank, categories);
    EXPECT_EQ(bankMapping.balance, 4);
    EXPECT_EQ(ProposeAccount(bank, bankMapping, accounts, "meisai.csv"), 2);
    Preview p = PreviewFor(bank, bankMapping, 2);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{
                           "食費 6800 ?2026/10/30 水道光熱 電気代",
                           "振替 20000 財布 ✓",
                           "振替 12000 カード ✓",
                           "利息 3 ✓",
                           "その他収入 1500 ✓",
                           "その他収入 285000 ?2026/11/25 給料 給与",
                           "食費 85000 ?2026/11/27 住居 家賃",
                       }));
    ASSERT_EQ(p.unreadable.size(), 1u);
    EXPECT_EQ(p.unreadable[0].line, 11);
    EXPECT_EQ(p.unreadable[0].reason, "日付のない行（合計や注記）");

    ledger::AccountBalances balances;
    const auto bookAt = [&](const Date& d) {
        return balances.At(store, categories, accounts, d).at(2);
    };
    EXPECT_FALSE(FirstBalanceGap(p, categories, bookAt));  // the rent a day apart included
    p.rows[1].checked = false;  // the ATM withdrawal left out: the 5th no longer agrees
    const std::optional<BalanceGap> gap = FirstBalanceGap(p, categories, bookAt);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->row, 1u);
    EXPECT_EQ(gap->statement, ledger::AmountOrZero("273200"));
    EXPECT_EQ(gap->book, ledger::AmountOrZero("293200"));
    p.rows[1].checked = true;

    EXPECT_EQ(ImportRows(store, p, imports, &accounts, 2).imported, 4);
    EXPECT_EQ(Month("202611"),
              "20261125,給料,給与,285000,,2\r\n"
              "20261127,住居,家賃,85000,,2\r\n"
              "20261105,振替,ATM,20000,,2,1\r\n"
              "20261110,振替,JCBカード,12000,,2,3\r\n"
              "20261120,利息,決算お利息,3,,2\r\n"
              "20261121,その他収入,メルカリ,1500,,2\r\n");

    // The card's statement: its account found by its title, the purchase of a shop the book
    // knows by another kana width, the refund as a negative expense of the purchase's
    // category, and the bill it received the transfer the bank's statement brought already.
    const StatementTable card =
        Read(ToCp932("カード ご利用明細\r\n"
                     "会員名,ハナマル様\r\n"
                     "利用日,利用店名,利用金額,備考\r\n"
                     "2026/11/03,ｽｰﾊﾟｰﾊﾅﾏﾙ,\"3,200\",\r\n"
                     "2026/11/08,ドラッグストア,\"1,200\",\r\n"
                     "2026/11/09,ドラッグストア,-1200,返品\r\n"
                     "2026/11/12,口座振替 入金,\"-12,000\",\r\n"
                     "ご請求合計,,\"-8,800\",\r\n"));
    const ColumnMapping cardMapping = GuessMapping(card, categories);
    EXPECT_EQ(ProposeAccount(card, cardMapping, accounts, "card.csv"), 3);
    p = PreviewFor(card, cardMapping, 3);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{
                           "食費 3200 ✓",
                           "日用品 1200 ✓",
                           "日用品 -1200 ✓",
                           "振替 12000 銀行 ?2026/11/10 振替 銀行→カード JCBカード",
                       }));
    EXPECT_EQ(ImportRows(store, p, imports, &accounts, 3).imported, 3);
    // Each purchase once, and the refund takes back what the purchase spent.
    EXPECT_EQ(Month("202611").substr(Month("202611").find("20261103")),
              "20261103,食費,ｽｰﾊﾟｰﾊﾅﾏﾙ,3200,,3\r\n"
              "20261108,日用品,ドラッグストア,1200,,3\r\n"
              "20261109,日用品,ドラッグストア,-1200,返品,3\r\n");
    // The card: October's 800 and November's purchases less the refund, and the bill paid.
    EXPECT_EQ(balances.At(store, categories, accounts, {2026, 11, 30}).at(3),
              ledger::AmountOrZero("8000"));
}

// A correction made in the preview is what the next statement proposes for that text, in
// either kana width, and a transfer learnt names its account; so does a transfer typed on
// the day page with the same text.
TEST_F(AccountStatementTest, CorrectionsAreLearnt) {
    testsupport::WriteBytes(dir / "202609.csv", ToCp932("20260910,振替,仕送り,30000,,2,1\r\n"));
    history = CategoryHistory::FromBook(store, categories, {2026, 12, 1});
    const StatementTable first = Read(
        "日付,摘要,出金,入金\r\n"
        "2026/12/01,ｺｳｴﾝｶﾞｲ ﾊﾟｰｷﾝｸﾞ,500,\r\n"
        "2026/12/02,ﾊﾅﾏﾙﾍﾟｲ,3000,\r\n"
        "2026/12/03,仕送り,40000,\r\n");
    const ColumnMapping mapping = GuessMapping(first, categories);
    Preview p = PreviewFor(first, mapping, 2);
    EXPECT_EQ(Rows(p),
              (std::vector<std::string>{"食費 500 ✓", "食費 3000 ✓", "振替 40000 財布 ✓"}));
    p.rows[0].category = ToCp932("日用品");
    p.rows[1].category = ledger::TransferCategory();
    p.rows[1].other = 1;
    ImportRows(store, p, imports, &accounts, 2);
    imports.Save(dir / "import.dat");
    imports = ImportBook::Load(dir / "import.dat");

    const StatementTable next = Read(
        "日付,摘要,出金,入金\r\n"
        "2027/01/05,コウエンガイ　パーキング,700,\r\n"
        "2027/01/06,ハナマルペイ,2000,\r\n");
    EXPECT_EQ(Rows(PreviewFor(next, mapping, 2)),
              (std::vector<std::string>{"日用品 700 ✓", "振替 2000 財布 ✓"}));
    EXPECT_NE(testsupport::ReadBytes(dir / "import.dat").find(ToCp932("learn,")),
              std::string::npos);
}

}  // namespace
