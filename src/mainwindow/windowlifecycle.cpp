#include "mainwindow.h"

#include "bookmessages.h"
#include "pagecontroller.h"

#include "categories/categoryicons.h"
#include "daygrid.h"
#include "ledger/fileerror.h"
#include "netimport/netimport.h"
#include "netimport/replystate.h"
#include "netimport/seenentries.h"
#include "platform/errortext.h"
#include "skin/builtinicons.h"
#include "skin/chartcolors.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace mainwindow {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

}  // namespace

// The window's life: opening the book at start, writing it at the close, and the end of a
// session that nobody can answer questions in.

bool MainWindow::FormCreate() {
    // Only the main window carries the program's name: an application display name would be
    // appended to every dialog's caption ("確認 — Vantrel"), and those captions are fixed.
    setWindowTitle(QStringLiteral("Vantrel"));
    setFixedSize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    const book::Opening opening = book::OpenBook(state_.book);
    for (const book::Failure& failure : opening.failures) {
        if (IsWarning(failure)) {
            prompts_.Message(this, QStringLiteral("注意"), FailureText(failure), Icon::Warning,
                             Buttons::Ok);
        } else {
            prompts_.Error(this, FailureText(failure));
        }
    }
    iniUnreadable_ = opening.iniUnreadable;
    if (!opening.usable)
        return false;
    categories::LoadCategoryIcons(state_.book.folders, state_.book.settings,
                                  skin::BuiltinIcons::Builtin(), state_.icons);
    state_.chartColors = skin::MakeChartColors();
    state_.pageDate = clock_.Today();
    // The file choosers start where they last chose.
    prompts_.Folders().Read(state_.book.ini);
    // Entries from the service that a kill left on their way into a month file are settled
    // now, by that file, before any edit could change it.
    try {
        netimport::SeenEntries::Load(netimport::SeenFile(state_.book.folders.NetWorkFile()),
                                     state_.book.store, clock_.Today());
    } catch (const ledger::FileError& e) {
        prompts_.Error(this, platform::FileErrorText(
                                 QStringLiteral("NET機能の取り込み記録を読めません。"), e));
    }

    // The dialogs are made on first use: the start shows the same window sooner.
    // With a second account the page shows each row's account and the balances.
    model_.SetAccounts(state_.book.accounts);
    page_->ShowPage(state_.pageDate);
    // A new book asks first what a household decides once.
    if (opening.newBook)
        QTimer::singleShot(0, this, [this] { OfferFirstStart(); });
    // A network import's reply that was never merged comes first, once the window is up.
    if (netimport::ReadReplyState(state_.book.folders.NetWorkFile()) != netimport::ReplyState::None)
        QTimer::singleShot(0, this, [this] { OfferPendingNetReply(); });
    // Recurring entries due by today are offered once the window is up.
    recurringDue_ = state_.book.recurring.NextDue();
    if (recurringDue_ && *recurringDue_ <= clock_.Today())
        QTimer::singleShot(0, this, [this] { OfferDueEntries(); });
    // Then the card bills that fell due.
    if (state_.book.accounts.Active())
        QTimer::singleShot(0, this, [this] { OfferCardBills(); });
    return true;
}

std::optional<QString> MainWindow::WriteSettings() {
    if (iniUnreadable_)
        return std::nullopt;  // kept as it is: it could not be read at start-up
    prompts_.Folders().Write(state_.book.ini);
    return Worded(book::SaveSettings(state_.book));
}

bool MainWindow::FormClose(bool askOnFailure) {
    if (restored_)
        return true;
    // With someone to ask, a refused amount keeps the window open with its cell in edit,
    // and rows the file would not take are not dropped unasked.
    if (!grid_->FinishEditing() && askOnFailure)
        return false;
    if (askOnFailure && !page_->ConfirmLeavePage())
        return false;
    // The day and the settings are written each on its own: one failing never keeps the
    // other from being saved.
    std::optional<QString> dayFailure = page_->WriteDay();
    if (dayFailure && askOnFailure &&
        prompts_.Message(this, QStringLiteral("警告"),
                         *dayFailure + QStringLiteral("\n\n保存せずに終了しますか？"),
                         Icon::Warning, Buttons::YesNo) != Answer::Yes) {
        return false;
    }
    std::optional<QString> settingsFailure = WriteSettings();
    if (askOnFailure) {
        if (settingsFailure)
            prompts_.Error(this, *settingsFailure);
        return true;
    }
    // The session is ending and no one can answer a message: the reasons go to the log.
    for (const std::optional<QString>& failure : {dayFailure, settingsFailure}) {
        if (failure)
            std::fprintf(stderr, "vantrel: %s\n", qPrintable(*failure));
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormClose(!terminating_)) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void MainWindow::Terminate() {
    terminating_ = true;
    close();
    // Also leaves the loop of a dialog that is open now, so the process really ends.
    QCoreApplication::exit(0);
}

void MainWindow::SaveAll() {
    FormClose(false);
}

}  // namespace mainwindow
