#include "mainwindow.h"

#include "bookmessages.h"
#include "daygrid.h"

#include "accounts/accountbalanceswindow.h"
#include "accounts/accounteditor.h"
#include "pagecontroller.h"
#include "platform/objectnames.h"

namespace mainwindow {

// The commands of the accounts: 口座設定 and 口座残高.

void MainWindow::EditAccounts() {
    const bool saved =
        platform::ChildOnFirstUse<accounts::AccountEditor>(*this, "accountform", [this] {
            return new accounts::AccountEditor(prompts_, this);
        }).Edit(state_.book.accounts, [this](const ledger::AccountBook& accounts) {
            return Worded(book::SaveAccounts(state_.book, accounts));
        });
    if (!saved)
        return;
    // The rows stay; the 口座 column comes (or goes) and names the accounts anew.
    const QModelIndex cursor = grid_->currentIndex();
    model_.SetAccounts(state_.book.accounts);
    grid_->PlaceCursor(cursor.row(), cursor.column());
    grid_->setFocus();
}

void MainWindow::OpenAccountBalances() {
    const accounts::AccountBalancesWindow::Result result =
        platform::ChildOnFirstUse<accounts::AccountBalancesWindow>(
            *this, "balanceform",
            [this] { return new accounts::AccountBalancesWindow(prompts_, this); })
            .Run(
                book::ReadingOf(state_.book), state_.balances, state_.pageDate,
                [this](const ledger::AccountBook& accounts) {
                    return Worded(book::SaveAccounts(state_.book, accounts));
                },
                [this](const std::string& name, bool income, ledger::CategoryList& categories) {
                    std::optional<QString> failure =
                        Worded(book::AddCategory(state_.book, name, income));
                    categories = state_.book.categories;
                    page_->RefreshRowIcons();
                    return failure;
                });
    // A difference booked on the page's day is on the page; a line asked for is shown.
    if (result.booked)
        page_->ReloadPage();
    if (result.place)
        page_->ShowEntry(result.place->day, result.place->row);
}

}  // namespace mainwindow
