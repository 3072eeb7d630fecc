/*
 * Exercises opening a book folder and changing its files. OpenBook reads the category list, makes
 * the data and pacs folders, and reports each problem as a Failure with a step, a cause and
 * sometimes a file. SaveBudgets and AddCategory report a refusal as an optional Failure. After
 * each failure the tests check both the Book and the files on disk, so a refused change is seen to
 * leave both as they were.
 */
#include "book/bookfiles.h"

#include "ledger/categorylist.h"
#include "ledger/cp932.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Step = book::Failure::Step;
using Cause = book::Failure::Cause;
using testsupport::ReadBytes;

// A book folder with the shipped category list.
struct BookFolder {
    // The copy runs in the constructor body, after dir and book are built, so the book is bound to
    // the folder before setting.dat is there; each test then opens it with OpenBook.
    BookFolder() { std::filesystem::copy_file(VANTREL_DEFAULT_SETTING_DAT, dir / "setting.dat"); }
    testsupport::TempDir dir;
    // Declared after dir, so dir.path() is valid when this member is initialised.
    book::Book book{ledger::ProgramFolders{dir.path()}};
};

TEST(BookFiles, AFolderWithoutTheCategoryListIsNoBookAndStaysUntouched) {
    testsupport::TempDir dir;
    book::Book book{ledger::ProgramFolders{dir.path()}};
    const book::Opening opening = book::OpenBook(book);
    EXPECT_FALSE(opening.usable);
    ASSERT_EQ(opening.failures.size(), 1u);
    EXPECT_EQ(opening.failures[0].step, Step::FindCategoryList);
    EXPECT_EQ(opening.failures[0].cause, Cause::Missing);
    // A failed open must not create the data or pacs folders.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(BookFiles, OpensABookAndMakesItsFolders) {
    BookFolder folder;
    const book::Opening opening = book::OpenBook(folder.book);
    EXPECT_TRUE(opening.usable);
    EXPECT_TRUE(opening.failures.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "data"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "pacs"));
    EXPECT_GT(folder.book.categories.size(), 0);
}

// A file that could not be read at start is reported with its path, and never written
// over: the book keeps working without it.
TEST(BookFiles, AFileUnreadAtStartIsNeverWrittenOver) {
    BookFolder folder;
    // A directory at budget.dat's path makes the budgets unreadable while the category list still
    // loads, so the open gives one ReadBudgets failure and a usable book.
    std::filesystem::create_directory(folder.dir / "budget.dat");
    const book::Opening opening = book::OpenBook(folder.book);
    EXPECT_TRUE(opening.usable);
    ASSERT_EQ(opening.failures.size(), 1u);
    EXPECT_EQ(opening.failures[0].step, Step::ReadBudgets);
    ASSERT_TRUE(opening.failures[0].file);
    EXPECT_EQ(opening.failures[0].file->path(), folder.dir / "budget.dat");

    ledger::BudgetBook budgets;
    budgets.SetMonthly(folder.book.categories.Name(0), "30000");
    // The save is refused with UnreadAtStart instead of replacing the path that could not be read,
    // and the in-memory budgets stay empty.
    const std::optional<book::Failure> failure = book::SaveBudgets(folder.book, budgets);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::SaveBudgets);
    EXPECT_EQ(failure->cause, Cause::UnreadAtStart);
    EXPECT_TRUE(folder.book.budgets.Empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "budget.dat"));
}

TEST(BookFiles, ASaveThatFailsLeavesTheBookAsItWas) {
    BookFolder folder;
    ASSERT_TRUE(book::OpenBook(folder.book).usable);
    // Made after the start: the written file cannot take the place of a folder that holds
    // something.
    std::filesystem::create_directories(folder.dir / "budget.dat" / "kept");
    ledger::BudgetBook budgets;
    budgets.SetMonthly(folder.book.categories.Name(0), "30000");
    const std::optional<book::Failure> failure = book::SaveBudgets(folder.book, budgets);
    ASSERT_TRUE(failure);
    // The read at start succeeded here, since nothing was at that path, so the refusal is a plain
    // File cause rather than UnreadAtStart.
    EXPECT_EQ(failure->cause, Cause::File);
    ASSERT_TRUE(failure->file);
    EXPECT_EQ(failure->file->path(), folder.dir / "budget.dat");
    EXPECT_TRUE(folder.book.budgets.Empty());
    EXPECT_TRUE(std::filesystem::exists(folder.dir / "budget.dat" / "kept"));
}

TEST(BookFiles, AFullCategoryListTakesNoMoreAndKeepsItsBytes) {
    BookFolder folder;
    ASSERT_TRUE(book::OpenBook(folder.book).usable);
    int added = 0;
    std::optional<book::Failure> failure;
    // Capped at 40 so that a list that never fills ends the test instead of looping.
    while (!failure && added < 40) {
        failure =
            book::AddCategory(folder.book, ledger::ToCp932("費目") + std::to_string(added), false);
        if (!failure)
            ++added;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->cause, Cause::ListFull);
    EXPECT_EQ(folder.book.categories.size(), ledger::CategoryList::kMaxEditable);
    const std::string before = ReadBytes(folder.dir / "setting.dat");
    // Once the list is full, an add with the other flag value fails too, and setting.dat keeps its
    // exact bytes.
    EXPECT_TRUE(book::AddCategory(folder.book, ledger::ToCp932("もう一つ"), true));
    EXPECT_EQ(ReadBytes(folder.dir / "setting.dat"), before);
}

}  // namespace
