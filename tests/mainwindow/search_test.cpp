#include "fixture.h"
#include "ledger/cp932.h"
#include "mainwindow/finddialog.h"
#include "mainwindow/searchindex.h"
#include "support/widgets.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

using testsupport::Child;
using testsupport::Click;
using testsupport::MainFormTest;

namespace {

// Three entries of two days hold the text: the earlier day, then the later day twice (its
// two entries), then "not found", which repeats until the text changes.
TEST_F(MainFormTest, SearchVisitsEveryMatchInDateOrderThenReportsNone) {
    WriteMonth("202402", {"20240220,食費,,100,お弁当", "20240221,食費,,1,"});
    WriteMonth("202403",
               {"20240310,食費,,300,夕飯の弁当", "20240310,日用品,,5,", "20240310,食費,,200,弁当"});
    ASSERT_TRUE(Start());
    form->show();
    Find<QAction>(mainwindow::MainWindow::kSearchItem)->trigger();
    auto* dialog = Find<mainwindow::FindDialog>("FindDialog1");
    ASSERT_TRUE(dialog->isVisible());
    Child<QLineEdit>(dialog, mainwindow::FindDialog::kText)->setText("弁当");
    std::vector<ledger::Date> visited;
    for (int k = 0; k < 3; ++k) {
        Click(dialog, mainwindow::FindDialog::kFindButton);
        visited.push_back(form->state().pageDate);
    }
    EXPECT_EQ(visited, (std::vector<ledger::Date>{{2024, 2, 20}, {2024, 3, 10}, {2024, 3, 10}}));
    EXPECT_TRUE(prompts.shown.empty());
    for (int k = 0; k < 2; ++k) {
        Click(dialog, mainwindow::FindDialog::kFindButton);
        ASSERT_EQ(prompts.shown.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(prompts.shown[k].caption, "検索結果");
        EXPECT_EQ(prompts.shown[k].text, "弁当 はこれ以上見つかりません（最後まで検索しました）。");
    }
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 10}));
    // A new text starts at the oldest entry again; a year's digits match every entry.
    Child<QLineEdit>(dialog, mainwindow::FindDialog::kText)->setText("2024");
    Click(dialog, mainwindow::FindDialog::kFindButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 2, 20}));
    // Text that no month file can hold is simply not found.
    Child<QLineEdit>(dialog, mainwindow::FindDialog::kText)->setText("🍣");
    Click(dialog, mainwindow::FindDialog::kFindButton);
    EXPECT_EQ(prompts.shown.back().text, "🍣 は見つかりませんでした。");
    dialog->close();
}

TEST(SearchIndex, DateOrderAndLinesOfNoDay) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir / "202403.csv", "20240310,b,,1,\r\n20240301,a,,1,\r\nx,c\r\n");
    testsupport::WriteBytes(dir / "202402.csv", "20240229,Z,,1,\r\n");
    testsupport::WriteBytes(dir / "notes.txt", "20240101,n,,1,\r\n");
    mainwindow::SearchIndex index = mainwindow::SearchIndex::Build(dir.path());
    EXPECT_EQ(index.SortedLines(), (std::vector<std::string_view>{
                                       "20240229,Z,,1,", "20240301,a,,1,", "20240310,b,,1,"}));
    // A matching line whose date is no day is matched but does not move the search on.
    mainwindow::SearchIndex odd({"20240301,q,,1,", "2024011x,q,,1,"});
    const std::optional<size_t> first = odd.FindNext("q");
    ASSERT_TRUE(first);
    EXPECT_EQ(odd.Line(*first), "2024011x,q,,1,");
    EXPECT_FALSE(odd.JumpTo(*first));
    EXPECT_EQ(odd.FindNext("q"), first);
}

// Within a day the finds go by the text without regard to case; lines that differ in case
// only, or not at all, in the order the files hold them. A text over a line end is in no line.
TEST(SearchIndex, FindsComeInTextOrderWithoutSortingFirst) {
    mainwindow::SearchIndex index;
    index.AddFile("20240305,x,b,1,\r\n20240305,x,A,1,\r\n20240305,x,a,1,\r\n");
    index.AddFile("20240305,x,A,1,\r\n20240304,x,z,1,");
    std::vector<std::pair<std::string_view, size_t>> visited;
    while (const std::optional<size_t> found = index.FindNext("x,")) {
        visited.emplace_back(index.Line(*found), index.SameLinesBefore(*found));
        ASSERT_TRUE(index.JumpTo(*found));
    }
    EXPECT_EQ(visited, (std::vector<std::pair<std::string_view, size_t>>{{"20240304,x,z,1,", 0},
                                                                         {"20240305,x,A,1,", 0},
                                                                         {"20240305,x,a,1,", 0},
                                                                         {"20240305,x,A,1,", 1},
                                                                         {"20240305,x,b,1,", 0}}));
    EXPECT_FALSE(index.FindNext("1,\r\n2"));
    EXPECT_FALSE(index.FindNext("1,\n2"));
}

// An account's name finds its entries and transfers (the files keep its number), with the
// lines that hold the name as text; a book of one account finds by text alone.
TEST(SearchIndex, AnAccountsNameFindsItsEntries) {
    const ledger::AccountBook accounts = ledger::AccountBook::FromLines(
        {ledger::ToCp932("account,1,財布,cash"), ledger::ToCp932("account,2,Bank,bank")});
    auto visit = [](mainwindow::SearchIndex& index, const std::string& text) {
        std::vector<std::string_view> visited;
        while (const std::optional<size_t> found = index.FindNext(text)) {
            visited.push_back(index.Line(*found));
            if (!index.JumpTo(*found))
                break;
        }
        return visited;
    };
    const std::string transfer = "20240303," + ledger::TransferCategory() + ",,3,,1,2";
    const std::string lines =
        "20240301,x,,1,\r\n20240302,x,,2,,2\r\n" + transfer + "\r\n20240304,x,BANK,4,\r\n";
    mainwindow::SearchIndex index;
    index.AddFile(lines);
    index.NameAccounts(accounts);
    EXPECT_EQ(visit(index, "bank"),
              (std::vector<std::string_view>{"20240302,x,,2,,2", transfer, "20240304,x,BANK,4,"}));
    mainwindow::SearchIndex plain;
    plain.AddFile(lines);
    plain.NameAccounts(ledger::AccountBook::FromLines({ledger::ToCp932("account,2,Bank,bank")}));
    EXPECT_EQ(visit(plain, "bank"), (std::vector<std::string_view>{"20240304,x,BANK,4,"}));
}

// What a card statement writes (half-width kana, full-width letters) is found by what a
// person types, and the other way round; a voiced kana stays apart from its plain one.
TEST(SearchIndex, KanaWidthLettersAndDigitsFold) {
    const auto cp = [](std::string_view utf8) { return ledger::ToCp932(utf8); };
    const std::vector<std::string> lines = {
        cp("20241105,食費,ｽｰﾊﾟｰﾊﾅﾏﾙ,1280,"), cp("20241106,交際費,ＡＭＡＺＯＮ　ギフト,３０００,"),
        cp("20241107,日用品,ガス代,1,ｳﾞｪﾙﾃﾞ"), "20241108,x,Abc,1,"};
    const struct {
        const char* typed;
        int line;  // -1: none
    } cases[] = {
        {"ハナマル", 0}, {"スーパーハ", 0}, {"ﾊﾅﾏﾙ", 0}, {"amazon", 1}, {"ｷﾞﾌﾄ", 1},  {"3000", 1},
        {"ヴェルデ", 2}, {"ｶﾞｽ", 2},        {"ABC", 3},  {"ａｂｃ", 3}, {"カス", -1}, {"ﾊﾞﾅ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        mainwindow::SearchIndex index(lines);
        const std::optional<size_t> found = index.FindNext(cp(c.typed));
        if (c.line < 0) {
            EXPECT_FALSE(found);
            EXPECT_FALSE(index.HadMatches());
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(index.Line(*found), lines[static_cast<size_t>(c.line)]);
        }
    }
}

// Paste puts text into 摘要, 金額 and メモ as typing would; 費目 takes only a category's name.
TEST_F(MainFormTest, CopyTakesTheBottomRightCellAndPasteKeepsTheCategoryAPick) {
    WriteMonth("202403", {"20240305,食費,スーパー,100,a", "20240305,日用品,,20,b"});
    ASSERT_TRUE(Start());
    grid().selectionModel()->select(QItemSelection(model().index(0, 0), model().index(1, 2)),
                                    QItemSelectionModel::ClearAndSelect);
    Trigger(mainwindow::MainWindow::kCopyItem);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "20");

    QGuiApplication::clipboard()->setText("二行の\r\nメモ\n");
    for (int column : {0, 1, 3}) {
        grid().setCurrentIndex(model().index(0, column));
        Trigger(mainwindow::MainWindow::kPasteItem);
    }
    EXPECT_EQ(Cell(0, 0), "食費");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains("費目にありません"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(Cell(0, 1), "二行の  メモ ");
    EXPECT_EQ(Cell(0, 3), "二行の  メモ ");
    QGuiApplication::clipboard()->setText(" 交通費 ");
    grid().setCurrentIndex(model().index(1, 0));
    Trigger(mainwindow::MainWindow::kPasteItem);
    EXPECT_EQ(Cell(1, 0), "交通費");
    QGuiApplication::clipboard()->setText("250");
    grid().setCurrentIndex(model().index(0, 2));
    Trigger(mainwindow::MainWindow::kPasteItem);
    EXPECT_EQ(Cell(0, 2), "250");
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ▲ ¥270");
    Press(mainwindow::MainWindow::kNextDayButton);
    EXPECT_EQ(MonthText("202403"),
              "20240305,食費,\"二行の  メモ \",250,\"二行の  メモ \"\r\n20240305,交通費,,20,b\r\n");
}

}  // namespace
