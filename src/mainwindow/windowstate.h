#pragma once

#include "book/book.h"
#include "ledger/accountbalances.h"
#include "ledger/date.h"
#include "skin/chartcolors.h"
#include "skin/iconset.h"

namespace mainwindow {

// What the main window holds: the open book, the pictures it is shown with, and the page's
// own state. Windows are handed the values they read from it, never the whole.
struct WindowState {
    explicit WindowState(ledger::ProgramFolders folders) : book(std::move(folders)) {}

    book::Book book;
    skin::IconSet icons;
    skin::ChartColors chartColors{};
    ledger::Date pageDate;
    // Totals count expenses only (menu 合計を総支出のみ表示); off at every start.
    bool expenseOnly = false;
    // The accounts' balances, kept from the month files and renewed by what a save touched.
    ledger::AccountBalances balances;
};

}  // namespace mainwindow
