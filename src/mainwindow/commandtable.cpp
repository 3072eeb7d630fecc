#include "mainwindow.h"

#include "daygrid.h"
#include "pagecontroller.h"
#include "pagesearch.h"
#include "rowcommands.h"
#include "undotext.h"
#include "windowkeys.h"
#include "windowlook.h"

#include "ledger/undojournal.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

namespace mainwindow {

// The window's command table: every command of the window menu, the hidden shortcuts, the
// grid's menu and the buttons, each with what must happen before and after it.

void MainWindow::BuildButtons() {
    // The buttons: designer name (the object name), face, place, the command they give (the
    // object name of its row in the command table, which declares its steps).
    struct ButtonRow {
        const char* objectName;
        const char* glyph;
        QRect geometry;
        const char* command;
        const char16_t* name;  // what a screen reader says
        const char16_t* key;   // the key named in the tooltip, if any
    };
    // clang-format off
    static const ButtonRow kButtons[] = {
        {kPreviousDayButton, "glyph_prev", {32, 44, 42, 58}, kPreviousDayCommand, u"前日", u"PageUp"},
        {kNextDayButton, "glyph_next", {80, 44, 42, 58}, kNextDayCommand, u"翌日", u"PageDown"},
        {kTodayButton, "glyph_today", {128, 44, 42, 58}, kTodayItem, u"今日", u"Ctrl+T"},
        {kCalendarButton, "glyph_calendar", {192, 44, 58, 58}, kCalendarKey, u"カレンダー", u"Ctrl+K"},
        {kCategoriesButton, "glyph_categories", {256, 44, 58, 58}, kCategoriesKey, u"費目設定", u"Ctrl+H"},
        {kGraphButton, "glyph_graph", {312, 44, 58, 58}, kGraphKey, u"グラフ", u"Ctrl+G"},
        // The chrome: what the user sees of these is the skin's top-right corner.
        {kMenuButton, "", {656, 8, 71, 17}, kMenuCommand, u"メニュー", u"F10"},
        {kMinimiseButton, "", {739, 8, 16, 16}, kMinimiseCommand, u"最小化", nullptr},
        {kCloseButton, "", {768, 8, 16, 16}, kCloseCommand, u"閉じる", nullptr},
    };
    // clang-format on
    for (const ButtonRow& row : kButtons) {
        QToolButton* button = MakeFlatButton(this, QLatin1String(row.glyph), row.geometry);
        button->setObjectName(QLatin1String(row.objectName));
        // The face is a picture: a screen reader says the name, the tooltip adds the key.
        const QString name = QString::fromUtf16(row.name);
        button->setAccessibleName(name);
        button->setToolTip(row.key == nullptr ? name
                                              : name + QStringLiteral(" (") +
                                                    QString::fromUtf16(row.key) + QLatin1Char(')'));
        connect(button, &QToolButton::clicked, this, [this, command = row.command] {
            findChild<QAction*>(QLatin1String(command), Qt::FindDirectChildrenOnly)->trigger();
        });
    }
}

void MainWindow::BuildCommands() {
    // The command table: one row per command of the window menu, the hidden shortcuts and
    // the grid's menu. The designer name is the object name; a new group of the window menu
    // starts after a separator.
    enum class Place { WindowMenu, ShortcutOnly, GridMenu, ButtonOnly };
    struct CommandRow {
        const char* objectName;
        const char16_t* caption;
        const char* key;  // portable text ("Ctrl+T"); empty for none
        void (*run)(MainWindow&);
        Steps steps;
        Place place;
        int group;
    };
    using B = Before;
    using A = After;
    // clang-format off
    static const CommandRow kCommands[] = {
        {kTodayItem, u"今日へ...（入力完了）", "Ctrl+T", [](MainWindow& w) { w.GoToToday(); }, {}, Place::WindowMenu, 1},
        {kDeleteRowItem, u"行削除", "Ctrl+D", [](MainWindow& w) { w.rows_->DeleteSelected(); }, {}, Place::WindowMenu, 2},
        {kNewRowItem, u"新規行", "Ctrl+N", [](MainWindow& w) { w.rows_->Append(); }, {}, Place::WindowMenu, 2},
        {kCsvItem, u"CSV書き出し", "", [](MainWindow& w) { w.ExportCsv(); }, {}, Place::WindowMenu, 3},
        {kNetItem, u"NET機能", "", [](MainWindow& w) { w.ImportFromService(); }, {B::SaveDay, A::Nothing, "NET機能"}, Place::WindowMenu, 3},
        {kStatementItem, u"明細取込", "Ctrl+I", [](MainWindow& w) { w.ImportStatement(); }, {B::SaveDay, A::Nothing, "明細取込"}, Place::WindowMenu, 3},
        {kClosingDayItem, u"締め日変更", "", [](MainWindow& w) { w.ChangeClosingDay(); }, {}, Place::WindowMenu, 3},
        {kCalculatorItem, u"電卓", "", [](MainWindow& w) { w.OpenCalculator(); }, {}, Place::WindowMenu, 4},
        {kCopyItem, u"コピー", "Ctrl+C", [](MainWindow& w) { w.rows_->Copy(); }, {}, Place::WindowMenu, 5},
        {kPasteItem, u"貼り付け", "Ctrl+V", [](MainWindow& w) { w.rows_->Paste(); }, {B::Nothing, A::Nothing, "貼り付け"}, Place::WindowMenu, 5},
        {kSearchItem, u"検索", "Ctrl+F", [](MainWindow& w) { w.search_->Open(); }, {}, Place::WindowMenu, 5},
        {kExpenseOnlyItem, u"合計を総支出のみ表示", "F8", [](MainWindow& w) { w.ToggleExpenseOnly(); }, {B::Nothing, A::Labels}, Place::WindowMenu, 6},
        {kYearGraphItem, u"月別グラフ", "Ctrl+M", [](MainWindow& w) { w.OpenYearGraph(); }, {}, Place::WindowMenu, 7},
        {kYearTableItem, u"年間収支表", "Ctrl+Y", [](MainWindow& w) { w.OpenYearTable(); }, {B::SaveDay}, Place::WindowMenu, 7},
        {kRecurringItem, u"定期入力", "Ctrl+R", [](MainWindow& w) { w.EditRecurring(); }, {B::FinishEdit}, Place::WindowMenu, 7},
        {kBudgetItem, u"予算設定", "Ctrl+B", [](MainWindow& w) { w.EditBudgets(); }, {B::FinishEdit, A::Labels}, Place::WindowMenu, 7},
        {kPrintItem, u"家計簿印刷", "", [](MainWindow& w) { w.PrintBook(); }, {}, Place::WindowMenu, 7},
        {kBackupItem, u"バックアップ作成", "", [](MainWindow& w) { w.MakeBackup(); }, {B::SaveDay}, Place::WindowMenu, 8},
        {kRestoreItem, u"バックアップ読み込み", "", [](MainWindow& w) { w.RestoreBackup(); }, {}, Place::WindowMenu, 8},
        // Last, so that every item before keeps the place a keyboard user counts on.
        {kUndoItem, u"元に戻す", "Ctrl+Z", [](MainWindow& w) { w.UndoOrRedo(true); }, {B::SavePage}, Place::WindowMenu, 9},
        {kRedoItem, u"やり直す", "Ctrl+Shift+Z", [](MainWindow& w) { w.UndoOrRedo(false); }, {B::SavePage}, Place::WindowMenu, 9},
        {kHeldItem, u"NET機能の保留データ", "", [](MainWindow& w) { w.ReviewHeldNetEntries(); }, {B::SaveDay, A::Nothing, "NET機能"}, Place::WindowMenu, 10},
        {kAccountsItem, u"口座設定", "Ctrl+Shift+L", [](MainWindow& w) { w.EditAccounts(); }, {B::SavePage, A::Labels}, Place::WindowMenu, 11},
        {kBalancesItem, u"口座残高", "Ctrl+L", [](MainWindow& w) { w.OpenAccountBalances(); }, {B::SaveDay, A::Labels, "残高確認"}, Place::WindowMenu, 11},
        {kHelpItem, u"ヘルプ", "F1", [](MainWindow& w) { w.OpenHelp(); }, {}, Place::WindowMenu, 12},
        {kCalendarKey, u"カレンダー", "Ctrl+K", [](MainWindow& w) { w.OpenCalendar(); }, {B::SavePage}, Place::ShortcutOnly, 0},
        {kGraphKey, u"グラフ", "Ctrl+G", [](MainWindow& w) { w.OpenExpenseGraph(); }, {B::SaveDay, A::Labels}, Place::ShortcutOnly, 0},
        {kCategoriesKey, u"費目設定", "Ctrl+H", [](MainWindow& w) { w.EditCategories(); }, {B::FinishEdit}, Place::ShortcutOnly, 0},
        {kDeleteRowHereItem, u"行削除", "", [](MainWindow& w) { w.rows_->DeleteUnderPointer(); }, {}, Place::GridMenu, 0},
        {kNewRowHereItem, u"新規行", "", [](MainWindow& w) { w.rows_->Append(); }, {}, Place::GridMenu, 0},
        // The buttons' own commands (PageUp and PageDown are the grid's keys).
        {kPreviousDayCommand, u"前日", "", [](MainWindow& w) { w.StepDay(-1); }, {}, Place::ButtonOnly, 0},
        {kNextDayCommand, u"翌日", "", [](MainWindow& w) { w.StepDay(+1); }, {}, Place::ButtonOnly, 0},
        {kMenuCommand, u"メニュー", "", [](MainWindow& w) { w.OpenWindowMenuAtPointer(); }, {}, Place::ButtonOnly, 0},
        {kMinimiseCommand, u"最小化", "", [](MainWindow& w) { w.MinimiseProgram(); }, {}, Place::ButtonOnly, 0},
        {kCloseCommand, u"閉じる", "", [](MainWindow& w) { w.CloseWindow(); }, {}, Place::ButtonOnly, 0},
    };
    // clang-format on
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName(QLatin1String(kWindowMenu));
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QLatin1String(kGridMenu));
    int group = 0;
    for (const CommandRow& row : kCommands) {
        auto* action = new QAction(QString::fromUtf16(row.caption), this);
        action->setObjectName(QLatin1String(row.objectName));
        if (*row.key != '\0') {
            action->setShortcut(QKeySequence(QLatin1String(row.key), QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, [this, run = row.run, steps = row.steps] {
            RunCommand(steps, [this, run] { run(*this); });
        });
        switch (row.place) {
            case Place::WindowMenu:
                if (group != 0 && row.group != group)
                    windowMenu_->addSeparator();
                group = row.group;
                windowMenu_->addAction(action);
                addAction(action);  // its shortcut works whether or not the menu is open
                break;
            case Place::ShortcutOnly:
                addAction(action);
                break;
            case Place::GridMenu:
                gridMenu_->addAction(action);
                break;
            case Place::ButtonOnly:
                break;
        }
    }
    expenseOnlyAction_ = findChild<QAction*>(QLatin1String(kExpenseOnlyItem));
    expenseOnlyAction_->setCheckable(true);
    // The menu names the step that undo and redo would take back, greyed out while it is open
    // when there is none; enabled again as it closes, so that the keys always reach the
    // command (which beeps when there is nothing to take back).
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        const ledger::UndoJournal* journal = state_.book.store.Journal();
        QAction* undo = findChild<QAction*>(QStringLiteral("undo1"));
        QAction* redo = findChild<QAction*>(QStringLiteral("redo1"));
        undo->setText(UndoCaption(journal, true));
        redo->setText(UndoCaption(journal, false));
        undo->setEnabled(journal != nullptr && journal->CanUndo());
        redo->setEnabled(journal != nullptr && journal->CanRedo());
    });
    connect(windowMenu_, &QMenu::aboutToHide, this, [this] {
        findChild<QAction*>(QStringLiteral("undo1"))->setEnabled(true);
        findChild<QAction*>(QStringLiteral("redo1"))->setEnabled(true);
    });
}

void MainWindow::RunCommand(const Steps& steps, const std::function<void()>& command) {
    if (!Prepare(steps.before))
        return;
    std::optional<ledger::UndoStepScope> undoStep;
    if (steps.undoStep != nullptr)
        undoStep.emplace(state_.book.store.Journal(), steps.undoStep);
    command();
    switch (steps.after) {
        case After::Nothing:
            break;
        case After::Labels:
            page_->ShowPageLabels();
            break;
    }
}

bool MainWindow::Prepare(Before before) {
    switch (before) {
        case Before::Nothing:
            return true;
        case Before::FinishEdit:
            return grid_->FinishEditing();
        case Before::SavePage:
            return page_->SavePage();
        case Before::SaveDay:
            return page_->ShowDay(state_.pageDate);
    }
    return false;
}

// The window's chrome: its menu by the pointer or the menu key, minimising, closing.

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        keys_->OpenWindowMenu();
        return;
    }
    windowMenu_->exec(event->globalPos());
}

void MainWindow::OpenWindowMenuAtPointer() {
    windowMenu_->exec(QCursor::pos());
}

void MainWindow::MinimiseProgram() {
    // Every window of the program, not only this one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->showMinimized();
    }
}

void MainWindow::CloseWindow() {
    close();
}

}  // namespace mainwindow
