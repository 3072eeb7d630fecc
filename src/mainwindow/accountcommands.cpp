#include "mainwindow.h"

#include "bookmessages.h"
#include "daygrid.h"

#include "accounts/accounteditor.h"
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

}  // namespace mainwindow
