#pragma once

#include "book/book.h"

#include "ledger/categorylist.h"
#include "ledger/date.h"
#include "ledger/fileerror.h"
#include "ledger/gridcellfile.h"

#include <optional>
#include <vector>

// The load and save paths of the open book. Each returns what went wrong as a Failure (which
// file, what the program was doing, the path and the system's reason); the window that asked
// words it for the user. Nothing here throws.
namespace book {

struct Failure {
    // What the program was doing.
    enum class Step {
        FindCategoryList,  // the folder has no category list: it is no book
        MakeIconFolder,
        ReadSettings,  // ini.ini
        MakeDataFolder,
        ReadUndo,
        ReadBudgets,
        ReadRecurring,
        ReadAccounts,
        ReadCategoryList,
        SaveCategoryList,
        SaveRecurring,
        SaveBudgets,
        SaveSettings,
        SaveAccounts,
    };
    // Why it failed.
    enum class Cause {
        File,           // a file or folder could not be read or written: see `file`
        Missing,        // the file is not there
        ListFull,       // the category list holds as many categories as it can
        UnreadAtStart,  // the file could not be read at start-up, so it is not written over
    };
    Step step;
    Cause cause = Cause::File;
    std::optional<ledger::FileError> file;
};

// What became of opening the book, in the order it happened.
struct Opening {
    bool usable = false;         // the program can start on the book
    bool iniUnreadable = false;  // ini.ini exists but could not be read: never written over
    // A book nobody has used yet: no ini.ini and no month file. The first start asks what a
    // household decides once; a book that exists never sees that.
    bool newBook = false;
    std::vector<Failure> failures;
};

// Opens the book: the icon and data folders (made when missing), the category list file
// (which must be there), the leftovers of a killed save, ini.ini and its settings, the undo
// list, the budgets, the recurring templates and the category list. The icons and the page
// are the window's.
Opening OpenBook(Book& book);

// Reads the category list file into the book.
std::optional<Failure> LoadCategoryList(Book& book);
// Writes a category table as the category list file (the one save path of the list), then
// carries the budgets of renamed categories along and drops those of removed ones.
std::optional<Failure> SaveCategoryList(Book& book, const ledger::GridTable& table,
                                        const ledger::CategoryChanges& changes);
// Adds a category (CP932 name) to the category list file, after the last one, and reads the
// list again.
std::optional<Failure> AddCategory(Book& book, const std::string& name, bool income);
// Writes recurring.dat (the one save path of the templates) and keeps it as the book's.
std::optional<Failure> SaveRecurring(Book& book, const ledger::RecurringBook& recurring);
// Writes budget.dat (the one save path of the budgets) and keeps it as the book's budgets.
std::optional<Failure> SaveBudgets(Book& book, const ledger::BudgetBook& budgets);
// Writes accounts.dat (the one save path of the accounts) and keeps it as the book's.
std::optional<Failure> SaveAccounts(Book& book, const ledger::AccountBook& accounts);
// Writes the settings into ini.ini, with whatever else it holds.
std::optional<Failure> SaveSettings(Book& book);

// The days of a month that have entries, for the calendar's marks. The marks are a help: a
// month file that cannot be read marks nothing, and the page reports it when it shows a day
// of that month.
std::vector<int> DaysMarked(const ledger::MonthStore& store, int year, int month);

}  // namespace book
