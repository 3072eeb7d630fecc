#pragma once

#include "ledger/accounts.h"
#include "ledger/budget.h"
#include "ledger/categorylist.h"
#include "ledger/folders.h"
#include "ledger/inifile.h"
#include "ledger/monthfile.h"
#include "ledger/recurring.h"
#include "ledger/settings.h"

namespace book {

// The open book: its folders and month files, the category list, the settings of ini.ini,
// the budgets and the recurring templates, as read at start-up and as last saved. The main
// window owns the one instance; a window is handed the values it reads (copies) and a way to
// save what it changes (bookfiles.h), never the book itself.
struct Book {
    explicit Book(ledger::ProgramFolders programFolders)
        : folders(std::move(programFolders)), store(folders.Data()) {}

    ledger::ProgramFolders folders;
    ledger::MonthStore store;
    // ini.ini as read at start-up; written back, with what it holds besides, at shutdown.
    ledger::IniFile ini;
    ledger::Settings settings;
    ledger::CategoryList categories;
    // budget.dat as read at start-up and as last saved. When it could not be read it is
    // never written over.
    ledger::BudgetBook budgets;
    bool budgetsUnreadable = false;
    // recurring.dat, on the same terms.
    ledger::RecurringBook recurring;
    bool recurringUnreadable = false;
    // accounts.dat, on the same terms: a book that cannot read it works as a book of one
    // account, and its entries keep the accounts they name.
    ledger::AccountBook accounts;
    bool accountsUnreadable = false;
};

// What a report reads of the book: copies that stay as they were while the book moves on,
// so that a window showing them never reaches back into the book.
struct Reading {
    ledger::MonthStore store;
    ledger::CategoryList categories;
    ledger::ClosingDay closing;
    ledger::BudgetBook budgets;
    ledger::AccountBook accounts;
};

inline Reading ReadingOf(const Book& book) {
    return {book.store, book.categories, book.settings.closing, book.budgets, book.accounts};
}

}  // namespace book
