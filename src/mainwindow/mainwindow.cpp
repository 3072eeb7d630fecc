#include "mainwindow.h"

#include "book.h"
#include "calendardialog.h"
#include "daygrid.h"
#include "daygriddelegate.h"
#include "descriptionhistory.h"
#include "pagecontroller.h"
#include "pagesearch.h"
#include "platform/amounttext.h"
#include "rowcommands.h"
#include "undotext.h"
#include "windowkeys.h"
#include "windowlook.h"

#include "backup/backupcommands.h"
#include "budget/budgetwindow.h"
#include "categories/categoryeditor.h"
#include "closingday/closingdaydialog.h"
#include "csvexport/exportmonth.h"
#include "expensegraph/expensegraphwindow.h"
#include "ledger/accountingmonth.h"
#include "ledger/fileerror.h"
#include "netimport/heldentriesdialog.h"
#include "netimport/importfromservice.h"
#include "netimport/netimport.h"
#include "netimport/replystate.h"
#include "netimport/seenentries.h"
#include "platform/buttonkeys.h"
#include "platform/calculator.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "printbook/accountbook.h"
#include "printbook/printwindow.h"
#include "recurring/offerdue.h"
#include "recurring/recurringwindow.h"
#include "statement/statementimportwindow.h"
#include "yeargraph/monthgraphwindow.h"
#include "yeartable/yeartablewindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

namespace mainwindow {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

}  // namespace

MainWindow::MainWindow(ledger::ProgramFolders folders, platform::Prompts& prompts,
                       const platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      prompts_(prompts),
      clock_(clock),
      state_(std::move(folders)),
      skin_(skin::SkinImages::Builtin()) {
    platform::InstallEnterPressesFocusedButton(*QCoreApplication::instance());
    BuildControls();
    BuildCommands();
    page_ = std::make_unique<PageController>(*this, state_, model_, *grid_, labels_, *focusSink_,
                                             prompts_);
    rows_ =
        std::make_unique<RowCommands>(*this, *page_, *grid_, model_, state_.categories, prompts_);
    descriptions_ = std::make_unique<DescriptionHistory>(state_.folders.Data());
    grid_->delegate().SetPastDescriptions(
        [this](const std::string& category) { return descriptions_->UsedWith(category); });
    search_ = std::make_unique<PageSearch>(*this, *page_, *grid_, model_, state_.folders.Data(),
                                           prompts_);
    keys_ =
        new WindowKeys(*this, *grid_, *windowMenu_, *menuButton_,
                       {[this] { StepDay(-1); }, [this] { StepDay(+1); }, [this] { GoToToday(); }});
}

MainWindow::~MainWindow() = default;

bool MainWindow::ShowDay(const ledger::Date& newDate) {
    return page_->ShowDay(newDate);
}

void MainWindow::BuildControls() {
    labels_ = DressMainWindow(*this, skin_);

    // The buttons: designer name (the object name), face, place, command.
    struct ButtonRow {
        const char* objectName;
        const char* glyph;
        QRect geometry;
        void (MainWindow::*run)();
        const char16_t* name;  // what a screen reader says
        const char16_t* key;   // the key named in the tooltip, if any
    };
    // clang-format off
    static const ButtonRow kButtons[] = {
        {kPreviousDayButton, "glyph_prev", {32, 44, 42, 58}, &MainWindow::PreviousDay, u"前日", u"PageUp"},
        {kNextDayButton, "glyph_next", {80, 44, 42, 58}, &MainWindow::NextDay, u"翌日", u"PageDown"},
        {kTodayButton, "glyph_today", {128, 44, 42, 58}, &MainWindow::GoToToday, u"今日", u"Ctrl+T"},
        {kCalendarButton, "glyph_calendar", {192, 44, 58, 58}, &MainWindow::OpenCalendar, u"カレンダー", u"Ctrl+K"},
        {kCategoriesButton, "glyph_categories", {256, 44, 58, 58}, &MainWindow::EditCategories, u"費目設定", u"Ctrl+H"},
        {kGraphButton, "glyph_graph", {312, 44, 58, 58}, &MainWindow::OpenExpenseGraph, u"グラフ", u"Ctrl+G"},
        // The chrome: what the user sees of these is the skin's top-right corner.
        {kMenuButton, "", {656, 8, 71, 17}, &MainWindow::OpenWindowMenuAtPointer, u"メニュー", u"F10"},
        {kMinimiseButton, "", {739, 8, 16, 16}, &MainWindow::MinimiseProgram, u"最小化", nullptr},
        {kCloseButton, "", {768, 8, 16, 16}, &MainWindow::CloseWindow, u"閉じる", nullptr},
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
        connect(button, &QToolButton::clicked, this, row.run);
    }
    menuButton_ = findChild<QToolButton*>(QLatin1String(kMenuButton));

    grid_ = new DayGrid(model_, state_.categories, this);
    grid_->setObjectName(QStringLiteral("maingrid"));
    grid_->setGeometry(31, 166, 731, 401);
    grid_->SetHeaderImage(skin_.toprowbg);
    model_.SetLook([this](int iconPosition, const std::string& category) {
        DayModel::RowLook look;
        look.icon = state_.icons.Icon(iconPosition);
        look.income = state_.categories.IsIncome(state_.categories.CategoryIndex(category));
        return look;
    });
    connect(&grid_->delegate(), &DayGridDelegate::cellEdited, this,
            [this](int row, int) { page_->CellEdited(row); });
    connect(&grid_->delegate(), &DayGridDelegate::amountRefused, this,
            [this](const QModelIndex& index) { grid_->ShowHint(index, platform::kAmountRefused); });
    // An inserted row changes no line of the file; the page is saved all the same, so that
    // nothing typed before the insert waits for a page change.
    connect(grid_, &DayGrid::rowInserted, this, [this] { page_->SaveEdits(); });
    connect(&model_, &DayModel::textRefused, this,
            [this](const QString& why) { prompts_.Error(this, why); });
    connect(grid_, &DayGrid::appendRowRequested, this, [this] { rows_->Append(); });
    connect(grid_, &DayGrid::deleteSelectedRowRequested, this, [this] { rows_->DeleteSelected(); });
    connect(grid_, &DayGrid::popupRequested, this,
            [this](const QPoint& pos) { gridMenu_->exec(pos); });

    focusSink_ = new QPushButton(this);
    focusSink_->setObjectName(QStringLiteral("focusbutton"));
    focusSink_->setGeometry(-100, -100, 10, 10);  // outside the visible area
}

void MainWindow::BuildCommands() {
    // The command table: one row per command of the window menu, the hidden shortcuts and
    // the grid's menu. The designer name is the object name; a new group of the window menu
    // starts after a separator.
    enum class Place { WindowMenu, ShortcutOnly, GridMenu };
    struct CommandRow {
        const char* objectName;
        const char16_t* caption;
        const char* key;  // portable text ("Ctrl+T"); empty for none
        void (*run)(MainWindow&);
        Place place;
        int group;
    };
    // clang-format off
    static const CommandRow kCommands[] = {
        {kTodayItem, u"今日へ...（入力完了）", "Ctrl+T", [](MainWindow& w) { w.GoToToday(); }, Place::WindowMenu, 1},
        {kDeleteRowItem, u"行削除", "Ctrl+D", [](MainWindow& w) { w.rows_->DeleteSelected(); }, Place::WindowMenu, 2},
        {kNewRowItem, u"新規行", "Ctrl+N", [](MainWindow& w) { w.rows_->Append(); }, Place::WindowMenu, 2},
        {kCsvItem, u"CSV書き出し", "", [](MainWindow& w) { w.ExportCsv(); }, Place::WindowMenu, 3},
        {kNetItem, u"NET機能", "", [](MainWindow& w) { w.ImportFromService(); }, Place::WindowMenu, 3},
        {kStatementItem, u"明細取込", "Ctrl+I", [](MainWindow& w) { w.ImportStatement(); }, Place::WindowMenu, 3},
        {kClosingDayItem, u"締め日変更", "", [](MainWindow& w) { w.ChangeClosingDay(); }, Place::WindowMenu, 3},
        {kCalculatorItem, u"電卓", "", [](MainWindow& w) { w.OpenCalculator(); }, Place::WindowMenu, 4},
        {kCopyItem, u"コピー", "Ctrl+C", [](MainWindow& w) { w.rows_->Copy(); }, Place::WindowMenu, 5},
        {kPasteItem, u"貼り付け", "Ctrl+V", [](MainWindow& w) { w.Paste(); }, Place::WindowMenu, 5},
        {kSearchItem, u"検索", "Ctrl+F", [](MainWindow& w) { w.search_->Open(); }, Place::WindowMenu, 5},
        {kExpenseOnlyItem, u"合計を総支出のみ表示", "F8", [](MainWindow& w) { w.ToggleExpenseOnly(); }, Place::WindowMenu, 6},
        {kYearGraphItem, u"月別グラフ", "Ctrl+M", [](MainWindow& w) { w.OpenYearGraph(); }, Place::WindowMenu, 7},
        {kYearTableItem, u"年間収支表", "Ctrl+Y", [](MainWindow& w) { w.OpenYearTable(); }, Place::WindowMenu, 7},
        {kRecurringItem, u"定期入力", "Ctrl+R", [](MainWindow& w) { w.EditRecurring(); }, Place::WindowMenu, 7},
        {kBudgetItem, u"予算設定", "Ctrl+B", [](MainWindow& w) { w.EditBudgets(); }, Place::WindowMenu, 7},
        {kPrintItem, u"家計簿印刷", "", [](MainWindow& w) { w.PrintBook(); }, Place::WindowMenu, 7},
        {kBackupItem, u"バックアップ作成", "", [](MainWindow& w) { w.MakeBackup(); }, Place::WindowMenu, 8},
        {kRestoreItem, u"バックアップ読み込み", "", [](MainWindow& w) { w.RestoreBackup(); }, Place::WindowMenu, 8},
        // Last, so that every item before keeps the place a keyboard user counts on.
        {kUndoItem, u"元に戻す", "Ctrl+Z", [](MainWindow& w) { w.UndoOrRedo(true); }, Place::WindowMenu, 9},
        {kRedoItem, u"やり直す", "Ctrl+Shift+Z", [](MainWindow& w) { w.UndoOrRedo(false); }, Place::WindowMenu, 9},
        {kHeldItem, u"NET機能の保留データ", "", [](MainWindow& w) { w.ReviewHeldNetEntries(); }, Place::WindowMenu, 10},
        {kCalendarKey, u"カレンダー", "Ctrl+K", [](MainWindow& w) { w.OpenCalendar(); }, Place::ShortcutOnly, 0},
        {kGraphKey, u"グラフ", "Ctrl+G", [](MainWindow& w) { w.OpenExpenseGraph(); }, Place::ShortcutOnly, 0},
        {kCategoriesKey, u"費目設定", "Ctrl+H", [](MainWindow& w) { w.EditCategories(); }, Place::ShortcutOnly, 0},
        {kDeleteRowHereItem, u"行削除", "", [](MainWindow& w) { w.rows_->DeleteUnderPointer(); }, Place::GridMenu, 0},
        {kNewRowHereItem, u"新規行", "", [](MainWindow& w) { w.rows_->Append(); }, Place::GridMenu, 0},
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
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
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
        }
    }
    expenseOnlyAction_ = findChild<QAction*>(QLatin1String(kExpenseOnlyItem));
    expenseOnlyAction_->setCheckable(true);
    // The menu names the step that undo and redo would take back, greyed out while it is open
    // when there is none; enabled again as it closes, so that the keys always reach the
    // command (which beeps when there is nothing to take back).
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        const ledger::UndoJournal* journal = state_.store.Journal();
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

bool MainWindow::FormCreate() {
    // Only the main window carries the program's name: an application display name would be
    // appended to every dialog's caption ("確認 — Vantrel"), and those captions are fixed.
    setWindowTitle(QStringLiteral("Vantrel"));
    setFixedSize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    const BookOpening opening = OpenBook(state_, skin::BuiltinIcons::Builtin(), clock_.Today());
    for (const BookNotice& notice : opening.notices) {
        if (notice.kind == BookNotice::Kind::Warning) {
            prompts_.Message(this, QStringLiteral("注意"), notice.text, Icon::Warning, Buttons::Ok);
        } else {
            prompts_.Error(this, notice.text);
        }
    }
    iniUnreadable_ = opening.iniUnreadable;
    if (!opening.usable)
        return false;
    // The file choosers start where they last chose.
    prompts_.Folders().Read(state_.ini);
    // Entries from the service that a kill left on their way into a month file are settled
    // now, by that file, before any edit could change it.
    try {
        netimport::SeenEntries::Load(netimport::SeenFile(state_.folders.NetWorkFile()),
                                     state_.store, clock_.Today());
    } catch (const ledger::FileError& e) {
        prompts_.Error(this, platform::FileErrorText(
                                 QStringLiteral("NET機能の取り込み記録を読めません。"), e));
    }

    // The dialogs are made on first use: the start shows the same window sooner.
    page_->ShowPage(state_.pageDate);
    // A network import's reply that was never merged comes first, once the window is up.
    if (netimport::ReadReplyState(state_.folders.NetWorkFile()) != netimport::ReplyState::None)
        QTimer::singleShot(0, this, [this] { OfferPendingNetReply(); });
    // Recurring entries due by today are offered once the window is up.
    recurringDue_ = state_.recurring.NextDue();
    if (recurringDue_ && *recurringDue_ <= clock_.Today())
        QTimer::singleShot(0, this, [this] { OfferDueEntries(); });
    return true;
}

std::optional<QString> MainWindow::WriteSettings() {
    if (iniUnreadable_)
        return std::nullopt;  // kept as it is: it could not be read at start-up
    prompts_.Folders().Write(state_.ini);
    return SaveSettings(state_);
}

void MainWindow::StepDay(int days) {
    if (page_->ShowDay(state_.pageDate.AddDays(days)))
        OfferDueEntriesIfReached();
}

void MainWindow::GoToToday() {
    if (page_->ShowDay(clock_.Today()))
        OfferDueEntriesIfReached();
}

void MainWindow::OpenCalendar() {
    // The day is saved before the calendar shows; the page then shows the day picked, or
    // the same day again when the calendar was left with Escape.
    if (!page_->SavePage())
        return;
    const ledger::Date picked = platform::ChildOnFirstUse<CalendarDialog>(
                                    *this, "calendarform",
                                    [this] {
                                        auto* calendar = new CalendarDialog(clock_, skin_, this);
                                        calendar->SetMarkedDays([this](int year, int month) {
                                            // The marks are a help: a month file that cannot be
                                            // read marks nothing, and the page reports it when it
                                            // shows a day of that month.
                                            try {
                                                return state_.store.DaysWithEntries(year, month);
                                            } catch (const ledger::FileError&) {
                                                return std::vector<int>();
                                            }
                                        });
                                        return calendar;
                                    })
                                    .Pick(state_.pageDate, prompts_)
                                    .value_or(state_.pageDate);
    if (page_->ShowDay(picked))
        OfferDueEntriesIfReached();
}

void MainWindow::EditCategories() {
    if (!grid_->FinishEditing())
        return;
    // The editor works on its own copy; the category list file is written through the one
    // save path here, and the icon slots it hands back are the window's from now on.
    const categories::CategoryEditor::IconSlots iconSlots =
        platform::ChildOnFirstUse<categories::CategoryEditor>(
            *this, "himokuform",
            [this] { return new categories::CategoryEditor(prompts_, skin_, this); })
            .Edit(state_, [this](const ledger::GridTable& table,
                                 const categories::CategoryChanges& changes) {
                return SaveCategoryList(state_, table, changes);
            });
    const bool iconsChanged = state_.settings.extIconCount != iconSlots.settings.extIconCount ||
                              state_.settings.extIconNames != iconSlots.settings.extIconNames;
    state_.settings.extIconCount = iconSlots.settings.extIconCount;
    state_.settings.extIconNames = iconSlots.settings.extIconNames;
    state_.icons = iconSlots.icons;
    // The icon slots live in ini.ini: written now, as the category list was.
    if (iconsChanged) {
        if (std::optional<QString> failure = WriteSettings())
            prompts_.Error(this, *failure);
    }
    // Saved or not, the list is read again from the file, as are the rows' icons.
    if (std::optional<QString> failure = LoadCategoryList(state_)) {
        prompts_.Error(this, *failure);
        return;
    }
    page_->RefreshRowIcons();
    grid_->viewport()->update();
}

void MainWindow::OpenExpenseGraph() {
    // What is on the page is counted: it goes to its month file first.
    if (!page_->ShowDay(state_.pageDate))
        return;
    platform::ChildOnFirstUse<expensegraph::ExpenseGraphWindow>(*this, "graphform", [this] {
        return new expensegraph::ExpenseGraphWindow(skin_, prompts_, this);
    }).Run(state_, [this](const ledger::BudgetBook& budgets) {
        return SaveBudgets(state_, budgets);
    });
    // A month's budget set there shows at once.
    page_->ShowPageLabels();
}

void MainWindow::OpenYearGraph() {
    // The month files as they stand: the page is not saved first.
    platform::ChildOnFirstUse<yeargraph::MonthGraphWindow>(*this, "monthgraph", [this] {
        return new yeargraph::MonthGraphWindow(skin_, prompts_, this);
    }).Run(state_);
}

void MainWindow::EditBudgets() {
    if (!grid_->FinishEditing())
        return;
    platform::ChildOnFirstUse<budget::BudgetWindow>(*this, "budgetform", [this] {
        return new budget::BudgetWindow(prompts_, this);
    }).Edit(state_.budgets, state_.categories, [this](const ledger::BudgetBook& budgets) {
        return SaveBudgets(state_, budgets);
    });
    page_->ShowPageLabels();
}

void MainWindow::EditRecurring() {
    if (!grid_->FinishEditing())
        return;
    platform::ChildOnFirstUse<recurring::RecurringWindow>(
        *this, "recurringform", [this] { return new recurring::RecurringWindow(prompts_, this); })
        .Edit(state_.recurring, state_.categories, clock_.Today(),
              [this](const ledger::RecurringBook& book) { return SaveRecurring(state_, book); });
    // A template that is due already is offered now.
    recurringPutOff_ = false;
    OfferDueEntries();
}

void MainWindow::ImportStatement() {
    // What is on the page is in its month file before the import adds to it.
    if (!page_->ShowDay(state_.pageDate))
        return;
    const ledger::UndoStepScope step(state_.store.Journal(), "明細取込");
    const std::optional<statement::ImportResult> imported =
        platform::ChildOnFirstUse<statement::StatementImportWindow>(*this, "statementform", [this] {
            return new statement::StatementImportWindow(prompts_, this);
        }).Run(state_, clock_.Today());
    // The page may have new rows; rows the file does not take stay, and the cursor.
    if (imported) {
        page_->ReloadPage();
        page_->ShowPageLabels();
    }
}

void MainWindow::OfferDueEntries() {
    if (state_.recurringUnreadable || closing_)
        return;
    // What is on the page is in its month file before rows are added to it.
    if (!page_->ShowDay(state_.pageDate))
        return;
    const ledger::UndoStepScope step(state_.store.Journal(), "定期入力");
    const recurring::OfferResult offered =
        recurring::OfferDueEntries(*this, state_.store, state_.categories, state_.recurring,
                                   state_.folders.RecurringFile(), clock_.Today(), prompts_);
    recurringDue_ = state_.recurring.NextDue();
    recurringPutOff_ = offered.asked && !offered.bookChanged;
    if (offered.added > 0) {
        page_->ReloadPage();
        page_->ShowPageLabels();
    }
}

void MainWindow::OfferDueEntriesIfReached() {
    if (!recurringPutOff_ && recurringDue_ && *recurringDue_ <= state_.pageDate &&
        *recurringDue_ <= clock_.Today()) {
        OfferDueEntries();
    }
}

void MainWindow::OpenYearTable() {
    // What is on the page is counted: it goes to its month file first.
    if (!page_->ShowDay(state_.pageDate))
        return;
    const std::optional<yeartable::EntryPlace> place =
        platform::ChildOnFirstUse<yeartable::YearTableWindow>(*this, "yearform", [this] {
            return new yeartable::YearTableWindow(prompts_, this);
        }).Run(state_, clock_.Today());
    // A cell asked for: its first entry becomes the page's current row.
    if (place)
        page_->ShowEntry(place->day, place->row);
}

void MainWindow::Paste() {
    const ledger::UndoStepScope step(state_.store.Journal(), "貼り付け");
    rows_->Paste();
}

void MainWindow::UndoOrRedo(bool undo) {
    // An open cell edit is committed first: it is the newest change.
    if (!page_->SavePage())
        return;
    ledger::UndoJournal* journal = state_.store.Journal();
    const QString failed =
        undo ? QStringLiteral("元に戻せませんでした。") : QStringLiteral("やり直せませんでした。");
    std::optional<ledger::UndoStep> applied;
    try {
        while (journal != nullptr && (undo ? journal->CanUndo() : journal->CanRedo())) {
            const ledger::UndoStep step = undo ? journal->NextUndo() : journal->NextRedo();
            const ledger::MonthStore::StepState state = state_.store.CheckStep(step, undo);
            if (state.alreadyThere) {
                // A change whose month file was never written (the program ended between the
                // two): there is nothing to take back, so the one before it is undone.
                undo ? journal->MarkUndone() : journal->MarkRedone();
                if (undo)
                    continue;
                applied = step;
                break;
            }
            if (!state.changedSince.empty() &&
                prompts_.Message(this, QStringLiteral("確認"),
                                 ChangedSinceQuestion(state.changedSince, undo), Icon::Question,
                                 Buttons::YesNo) != Answer::Yes) {
                return;
            }
            // The list moves first: a kill before the month files leaves a step that reads
            // as already done, which the next undo or redo recognises.
            undo ? journal->MarkUndone() : journal->MarkRedone();
            state_.store.ApplyStep(step, undo);
            applied = step;
            break;
        }
    } catch (const ledger::FileError& e) {
        prompts_.Error(this, platform::FileErrorText(failed, e));
    }
    if (!applied) {
        page_->ReloadPage();
        QApplication::beep();
        return;
    }
    // The page's own day first, so that no row of the screen is saved back over the change;
    // then the day the change was on, unless the page shows one of its days.
    page_->ReloadPage();
    const bool onPage = std::any_of(applied->days.begin(), applied->days.end(), [&](const auto& d) {
        return d.dayKey == ledger::Yyyymmdd(state_.pageDate);
    });
    if (!onPage && !applied->days.empty()) {
        if (const std::optional<ledger::Date> day =
                ledger::ParseYyyymmdd(applied->days.front().dayKey)) {
            page_->ShowDay(*day);
        }
    }
}

void MainWindow::ExportCsv() {
    ledger::AccountingMonth span;
    std::vector<std::string> lines;
    if (page_->ReadPageMonth(span, lines))
        csvexport::ExportMonth(*this, span, lines, state_.categories, prompts_);
}

void MainWindow::ImportFromService() {
    // What is on the page is in its month file before the import adds to it.
    if (!page_->ShowDay(state_.pageDate))
        return;
    // The day is read again after the merge (it may have new rows); rows the file does not
    // take stay on the page, and the cursor where it was.
    const ledger::UndoStepScope step(state_.store.Journal(), "NET機能");
    netimport::ImportFromService(*this, state_.ini, state_.store, state_.categories,
                                 state_.folders.NetWorkFile(), prompts_,
                                 [this] { page_->ReloadPage(); });
    if (std::optional<QString> failure = WriteSettings())
        prompts_.Error(this, *failure);
}

void MainWindow::ReviewHeldNetEntries() {
    if (!page_->ShowDay(state_.pageDate))
        return;
    const ledger::UndoStepScope step(state_.store.Journal(), "NET機能");
    // A category added there is the page's at once: its icon, its place in the pick list.
    const int written = netimport::ReviewHeldEntries(
        *this, state_.store, state_.categories, state_.folders.NetWorkFile(),
        [this](const std::string& name, bool income) {
            std::optional<QString> failure = AddCategory(state_, name, income);
            page_->RefreshRowIcons();
            return failure;
        },
        prompts_);
    if (written > 0)
        page_->ReloadPage();
}

void MainWindow::OfferPendingNetReply() {
    if (!page_->ShowDay(state_.pageDate))
        return;
    const ledger::UndoStepScope step(state_.store.Journal(), "NET機能");
    netimport::OfferPendingReply(*this, state_.store, state_.categories,
                                 state_.folders.NetWorkFile(), prompts_,
                                 [this] { page_->ReloadPage(); });
}

void MainWindow::MakeBackup() {
    // What is on the page, and the closing day, are in the files before they are copied.
    if (!page_->ShowDay(state_.pageDate))
        return;
    if (std::optional<QString> failure = WriteSettings()) {
        prompts_.Error(this, *failure);
        return;
    }
    backup::MakeBackup(*this, state_.folders, prompts_);
}

void MainWindow::RestoreBackup() {
    if (backup::RestoreBackup(*this, state_.folders, prompts_) != backup::Restored::Yes)
        return;
    // The restored files stay exactly as copied: nothing of this run is written over them.
    restored_ = true;
    close();
    QCoreApplication::exit(0);
}

void MainWindow::PrintBook() {
    ledger::AccountingMonth span;
    std::vector<std::string> lines;
    if (!page_->ReadPageMonth(span, lines))
        return;
    platform::ChildOnFirstUse<printbook::PrintWindow>(
        *this, "printform", [this] { return new printbook::PrintWindow(prompts_, this); })
        .Run(printbook::AccountBookSheet(
            printbook::BuildAccountBook(lines, state_.categories, span.label)));
}

void MainWindow::ChangeClosingDay() {
    const ledger::ClosingDay before = state_.settings.closing;
    state_.settings.closing =
        platform::ChildOnFirstUse<closingday::ClosingDayDialog>(*this, "simeform", [this] {
            return new closingday::ClosingDayDialog(prompts_, this);
        }).Ask(state_.settings.closing);
    // On the disk at once: a crash before the window closes would otherwise count every
    // month by the calendar after the next start.
    if (state_.settings.closing != before) {
        if (std::optional<QString> failure = WriteSettings())
            prompts_.Error(this, *failure);
    }
    page_->ShowDay(state_.pageDate);
}

void MainWindow::ToggleExpenseOnly() {
    state_.expenseOnly = !state_.expenseOnly;
    expenseOnlyAction_->setChecked(state_.expenseOnly);
    page_->ShowPageLabels();
}

void MainWindow::OpenCalculator() {
    if (platform::LaunchCalculator().isEmpty()) {
        prompts_.Message(
            this, QStringLiteral("注意"),
            QStringLiteral(
                "電卓が見つかりません。gnome-calculator などの電卓をインストールしてください。"),
            Icon::Information, Buttons::Ok);
    }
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
