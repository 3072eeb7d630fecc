/*
 * Checks the grid cell file and the category list built on it. WriteGridCellFile writes a
 * "cols,rows" size line, one "cw" width line per column and one "col,row,text" line per non-empty
 * cell, and ReadGridCellFile turns that text back into a GridTable. CategoryList reads such a
 * table, either from a file with Load or from memory with FromTable: column 0 holds the kind,
 * column 1 the name and the later columns the presets. AppendCategory rewrites the file in place,
 * and its result is compared byte for byte with GridCellBytes of a table edited by hand.
 */
#include "ledger/categorylist.h"
#include "ledger/cp932.h"
#include "ledger/fileerror.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

using ledger::CategoryList;
using ledger::GridTable;
using ledger::ToCp932;
using Strings = std::vector<std::string>;

namespace {

TEST(GridCellFile, WritesTheStoredFormatAndReadsItBack) {
    testsupport::TempDir dir;
    GridTable t(3, 2);
    t.SetColumnWidth(0, 87);
    t.SetCell(0, 0, ToCp932("支出/収入"));
    t.SetCell(2, 0, "a,b,c");
    t.SetCell(1, 1, "two\r\nlines");  // stored with TAB and 0x08, read back as its first line
    t.SetCell(2, 1, "lf\nonly");
    ledger::WriteGridCellFile(dir / "g.dat", t);
    // Every column gets a width line, and unset widths come out as 64. Cells follow row by row
    // with columns ascending, so row 0 comes before row 1. A CRLF inside a cell is stored as TAB
    // then 0x08, and a lone LF as 0x08 alone.
    EXPECT_EQ(testsupport::ReadBytes(dir / "g.dat"),
              "3,2\r\ncw 0,87\r\ncw 1,64\r\ncw 2,64\r\n0,0," + ToCp932("支出/収入") +
                  "\r\n2,0,a,b,c\r\n1,1,two\t\blines\r\n2,1,lf\bonly\r\n");
    GridTable back = ledger::ReadGridCellFile(dir / "g.dat");
    EXPECT_EQ(back.cols(), 3);
    EXPECT_EQ(back.rows(), 2);
    EXPECT_EQ(back.ColumnWidth(0), 87);
    EXPECT_EQ(back.Cell(2, 0), "a,b,c");
    EXPECT_EQ(back.Cell(1, 1), "two");
    EXPECT_EQ(back.Cell(2, 1), "lf\nonly");
    // A cell outside the 3 by 2 table reads as empty instead of throwing.
    EXPECT_EQ(back.Cell(5, 5), "");
}

TEST(GridCellFile, RefusesMissingAndCorruptFiles) {
    testsupport::TempDir dir;
    const auto path = dir / "setting.dat";
    try {
        ledger::ReadGridCellFile(path);
        FAIL();
    } catch (const ledger::GridFileError& e) {
        EXPECT_EQ(std::string(e.what()), "File " + path.string() + " not found");
    }
    // Each of these inputs is refused with the same message: an empty file, a blank size line, a
    // single number, text that is not a number, zero columns, zero rows, a negative count and an
    // oversized table.
    for (const char* bytes : {"", "\r\n1,1,x\r\n", "20\r\n", "a,b\r\n", "0,12\r\n", "20,0\r\n",
                              "-1,5\r\n", "100000,100000\r\n"}) {
        testsupport::WriteBytes(path, bytes);
        try {
            ledger::ReadGridCellFile(path);
            FAIL() << bytes;
        } catch (const ledger::GridFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "File contains no data or corrupt file " + path.string());
        }
    }
}

TEST(GridCellFile, IgnoresLinesOutsideTheTable) {
    testsupport::TempDir dir;
    // In this 2 by 2 table, the width line for column 9, the cells at (5,0) and (0,7) and the line
    // with no numbers are all skipped, and reading still reaches "1,1,ok".
    testsupport::WriteBytes(dir / "g.dat",
                            "2,2\r\ncw 9,50\r\n5,0,x\r\n0,7,y\r\nnonsense\r\n1,1,ok\r\n");
    GridTable t = ledger::ReadGridCellFile(dir / "g.dat");
    EXPECT_EQ(t.Cell(1, 1), "ok");
    EXPECT_EQ(t.Cell(0, 0), "");
}

// Rows 1 to 3 are listed. Row 4 has a kind but no name, which ends the list. Row 5 lies past the
// list and keeps its presets.
GridTable CategoryTable() {
    GridTable t(20, 7);
    auto set = [&](int c, int r, const char* utf8) { t.SetCell(c, r, ToCp932(utf8)); };
    set(0, 0, "支出/収入");
    set(1, 0, "費目");
    set(0, 1, "支出");
    set(1, 1, "食費");
    set(2, 1, "スーパー");
    set(3, 1, "外食, ランチ");
    set(5, 1, "読まれない");  // after the empty column 4
    set(1, 2, "Coffee");      // empty kind: an expense
    set(0, 3, "収入");
    set(1, 3, "給料");
    set(0, 4, "収入");  // empty name: the list ends here
    set(1, 5, "後");
    set(2, 5, "五番目の摘要");
    return t;
}

TEST(CategoryList, ReadsKindsNamesAndPresets) {
    testsupport::TempDir dir;
    ledger::WriteGridCellFile(dir / "setting.dat", CategoryTable());
    CategoryList list = CategoryList::Load(dir / "setting.dat");
    // Names stop at row 4, so three names come back even though row 5 has one.
    EXPECT_EQ(list.Names(), (Strings{ToCp932("食費"), "Coffee", ToCp932("給料")}));
    EXPECT_FALSE(list.IsIncome(0));
    EXPECT_FALSE(list.IsIncome(1));
    EXPECT_TRUE(list.IsIncome(2));
    // An index past the list reads as an expense.
    EXPECT_FALSE(list.IsIncome(3));
    EXPECT_EQ(list.Presets(0), (Strings{ToCp932("スーパー"), ToCp932("外食, ランチ")}));
    EXPECT_TRUE(list.Presets(1).empty());
    // Presets are read for rows past the first empty name as well.
    EXPECT_EQ(list.Presets(4), (Strings{ToCp932("五番目の摘要")}));
    EXPECT_TRUE(list.Presets(30).empty());
    // Matching ignores ASCII letter case, so "COFFEE" finds "Coffee". Unlisted and empty names
    // give -1.
    EXPECT_EQ(list.CategoryIndex("COFFEE"), 1);
    EXPECT_EQ(list.CategoryIndex(ToCp932("給料")), 2);
    EXPECT_EQ(list.CategoryIndex(ToCp932("後")), -1);
    EXPECT_EQ(list.CategoryIndex(""), -1);
}

TEST(CategoryList, ReadsAtMostTwentyFiveCategories) {
    GridTable t(2, 31);
    for (int r = 1; r <= 30; ++r)
        t.SetCell(1, r, "c" + std::to_string(r));
    t.SetCell(1, 26, "c1");
    EXPECT_EQ(CategoryList::FromTable(t).size(), 25);
    EXPECT_EQ(CategoryList::FromTable(t).CategoryIndex("C1"), 0);  // first match wins
}

TEST(CategoryList, ShippedDefaultListReads) {
    // VANTREL_DEFAULT_SETTING_DAT is the path of the shipped file. It is expected to hold 11
    // categories, with only 給料 as income and presets for every one.
    CategoryList list = CategoryList::Load(VANTREL_DEFAULT_SETTING_DAT);
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list.Name(0), ToCp932("食費"));
    int pay = list.CategoryIndex(ToCp932("給料"));
    ASSERT_GE(pay, 0);
    EXPECT_TRUE(list.IsIncome(pay));
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.IsIncome(i), i == pay) << i;
        EXPECT_FALSE(list.Presets(i).empty()) << i;
    }
}

// A category added from outside the editor (an entry's unknown 費目): after the last listed
// one, with its kind, without the stale presets of its row, every other cell as it was.
TEST(CategoryList, AppendCategoryAddsAfterTheListAndKeepsEveryOtherCell) {
    testsupport::TempDir dir;
    const auto path = dir / "setting.dat";
    GridTable table = CategoryTable();
    table.SetCell(1, 5, {});  // only the stale preset of row 5 is left past the list
    ledger::WriteGridCellFile(path, table);
    // The result is the new category's index, so index 3 goes to row 4. That row's kind is
    // overwritten and its empty name is filled.
    EXPECT_EQ(ledger::AppendCategory(path, ToCp932("外食"), false), 3);
    // Index 4 lands in row 5, and the stale preset in column 2 of that row is cleared.
    EXPECT_EQ(ledger::AppendCategory(path, ToCp932("配当"), true), 4);
    table.SetCell(0, 4, ToCp932("支出"));
    table.SetCell(1, 4, ToCp932("外食"));
    table.SetCell(0, 5, ToCp932("収入"));
    table.SetCell(1, 5, ToCp932("配当"));
    table.SetCell(2, 5, {});
    EXPECT_EQ(testsupport::ReadBytes(path), ledger::GridCellBytes(table));
    const CategoryList list = CategoryList::Load(path);
    EXPECT_FALSE(list.IsIncome(3));
    EXPECT_TRUE(list.IsIncome(4));
    EXPECT_TRUE(list.Presets(4).empty());

    // A listed name (in any letter case) is not added twice; a full list takes no more. The
    // table grows when the file's size line leaves no row for the new category.
    EXPECT_EQ(ledger::AppendCategory(path, "coffee", false), 1);
    // "coffee" gives back the existing index 1 and leaves the file's bytes as they were.
    EXPECT_EQ(testsupport::ReadBytes(path), ledger::GridCellBytes(table));
    GridTable small(2, 2);
    small.SetCell(1, 1, "a");
    ledger::WriteGridCellFile(path, small);
    // The 2 by 2 table has no row 2, so the table grows to take "b" at index 1.
    EXPECT_EQ(ledger::AppendCategory(path, "b", true), 1);
    EXPECT_EQ(CategoryList::Load(path).Names(), (Strings{"a", "b"}));
    GridTable full(2, 25);
    for (int r = 1; r <= 23; ++r)
        full.SetCell(1, r, "c" + std::to_string(r));
    ledger::WriteGridCellFile(path, full);
    // With rows 1 to 23 filled, "c24" goes into row 24 as index 23.
    EXPECT_EQ(ledger::AppendCategory(path, "c24", false), 23);
    EXPECT_EQ(CategoryList::Load(path).size(), 24);
    // After 24 categories, a further append gives -1 and the list keeps its size.
    EXPECT_EQ(ledger::AppendCategory(path, "c25", false), -1);
    EXPECT_EQ(CategoryList::Load(path).size(), 24);
}

}  // namespace
