#include "mainwindow.h"

#include "bookmessages.h"
#include "daygrid.h"

#include "accounts/accountbalanceswindow.h"
#include "accounts/accounteditor.h"
#include "accounts/cardbillsdialog.h"
#include "ledger/fileerror.h"
#include "ledger/undojournal.h"
#include "pagecontroller.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "reports/cardbills.h"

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
    // A card given its days may have a bill due already.
    OfferCardBills();
}

void MainWindow::OfferCardBills() {
    if (!state_.book.accounts.Active() || state_.book.accountsUnreadable || closing_)
        return;
    std::vector<std::pair<int, reports::CardBillDue>> due;
    try {
        due = reports::BillsToPay(state_.book.store, state_.book.categories, state_.book.accounts,
                                  state_.balances, clock_.Today());
    } catch (const ledger::FileError&) {
        return;  // the page reports a month it cannot read
    }
    if (due.empty())
        return;
    // The steps of a command that adds rows to the month files.
    if (!Prepare(Before::SaveDay))
        return;
    const ledger::UndoStepScope step(state_.book.store.Journal(), "カードの請求");
    const std::optional<std::vector<accounts::BillDecision>> decided =
        platform::ChildOnFirstUse<accounts::CardBillsDialog>(*this, "billform", [this] {
            return new accounts::CardBillsDialog(prompts_, this);
        }).Ask(state_.book.accounts, due);
    if (!decided)
        return;
    ledger::AccountBook accounts = state_.book.accounts;
    try {
        accounts::ApplyBillDecisions(state_.book.store, accounts, *decided);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this, platform::FileErrorText(
                                 QStringLiteral("カードの請求を記帳できませんでした。"), e));
    }
    // What was written is recorded, so that it is not proposed again.
    if (std::optional<QString> failure = Worded(book::SaveAccounts(state_.book, accounts)))
        prompts_.Error(this, *failure);
    page_->ReloadPage();
    page_->ShowPageLabels();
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
