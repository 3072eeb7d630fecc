#include "mainwindow.h"

#include "bookmessages.h"
#include "calendardialog.h"
#include "daygrid.h"
#include "daygriddelegate.h"
#include "descriptionhistory.h"
#include "pagecontroller.h"
#include "pagesearch.h"
#include "platform/amounttext.h"
#include "rowcommands.h"
#include "undocommand.h"
#include "undotext.h"
#include "windowkeys.h"
#include "windowlook.h"

#include "backup/backupcommands.h"
#include "budget/budgetwindow.h"
#include "categories/categoryeditor.h"
#include "closingday/closingdaydialog.h"
#include "csvexport/exportmonth.h"
#include "expensegraph/expensegraphwindow.h"
#include "firststart/firststartdialog.h"
#include "help/helpkey.h"
#include "help/helpwindow.h"
#include "ledger/accountingmonth.h"
#include "ledger/fileerror.h"
#include "netimport/heldentriesdialog.h"
#include "netimport/importfromservice.h"
#include "platform/buttonkeys.h"
#include "platform/calculator.h"
#include "platform/errortext.h"
#include "platform/objectnames.h"
#include "printbook/accountbooksheet.h"
#include "recurring/offerdue.h"
#include "recurring/recurringwindow.h"
#include "reports/accountbook.h"
#include "reports/monthbudget.h"
#include "statement/statementimportwindow.h"
#include "yeargraph/monthgraphwindow.h"
#include "yeartable/yeartablewindow.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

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
    // F1 in any other window of the program opens the guide at that window's section.
    new help::HelpKey(*this, *this, [](QWidget& window, const std::string& section) {
        help::ShowGuide(window, section);
    });
    page_ = std::make_unique<PageController>(*this, state_, model_, *grid_, labels_, *focusSink_,
                                             prompts_);
    rows_ = std::make_unique<RowCommands>(*this, *page_, *grid_, model_, state_.book.categories,
                                          prompts_);
    descriptions_ = std::make_unique<DescriptionHistory>(state_.book.folders.Data());
    grid_->delegate().SetPastDescriptions(
        [this](const std::string& category) { return descriptions_->UsedWith(category); });
    search_ = std::make_unique<PageSearch>(*this, *page_, *grid_, model_,
                                           state_.book.folders.Data(), prompts_);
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

    BuildButtons();
    menuButton_ = findChild<QToolButton*>(QLatin1String(kMenuButton));

    grid_ = new DayGrid(model_, state_.book.categories, this);
    grid_->setObjectName(QStringLiteral("maingrid"));
    grid_->setGeometry(31, 166, 731, 401);
    grid_->SetHeaderImage(skin_.toprowbg);
    model_.SetLook([this](int iconPosition, const std::string& category) {
        DayModel::RowLook look;
        look.icon = state_.icons.Icon(iconPosition);
        look.income =
            state_.book.categories.IsIncome(state_.book.categories.CategoryIndex(category));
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

void MainWindow::StepDay(int days) {
    if (page_->ShowDay(state_.pageDate.AddDays(days)))
        OfferDueEntriesIfReached();
}

void MainWindow::GoToToday() {
    if (page_->ShowDay(clock_.Today()))
        OfferDueEntriesIfReached();
}

void MainWindow::OpenCalendar() {
    // The page then shows the day picked, or the same day again when the calendar was left
    // with Escape.
    auto make = [this] {
        auto* calendar = new CalendarDialog(clock_, skin_, this);
        calendar->SetMarkedDays([this](int year, int month) {
            return book::DaysMarked(state_.book.store, year, month);
        });
        return calendar;
    };
    const ledger::Date picked =
        platform::ChildOnFirstUse<CalendarDialog>(*this, "calendarform", make)
            .Pick(state_.pageDate, prompts_)
            .value_or(state_.pageDate);
    if (page_->ShowDay(picked))
        OfferDueEntriesIfReached();
}

void MainWindow::EditCategories() {
    // The editor works on its own copy; the category list file is written through the one
    // save path here, and the icon slots it hands back are the window's from now on.
    const categories::CategoryEditor::IconSlots iconSlots =
        platform::ChildOnFirstUse<categories::CategoryEditor>(
            *this, "himokuform",
            [this] { return new categories::CategoryEditor(prompts_, skin_, this); })
            .Edit(state_.book.folders, state_.book.categories, {state_.book.settings, state_.icons},
                  [this](const ledger::GridTable& table, const ledger::CategoryChanges& changes) {
                      return Worded(book::SaveCategoryList(state_.book, table, changes));
                  });
    // The icon slots live in ini.ini: written now, as the category list was, when they
    // changed.
    ledger::Settings& settings = state_.book.settings;
    const bool slotsChanged = settings.extIconCount != iconSlots.settings.extIconCount ||
                              settings.extIconNames != iconSlots.settings.extIconNames;
    settings.extIconCount = iconSlots.settings.extIconCount;
    settings.extIconNames = iconSlots.settings.extIconNames;
    state_.icons = iconSlots.icons;
    if (slotsChanged) {
        if (std::optional<QString> failure = WriteSettings())
            prompts_.Error(this, *failure);
    }
    // Saved or not, the list is read again from the file, as are the rows' icons.
    if (std::optional<book::Failure> failure = book::LoadCategoryList(state_.book)) {
        prompts_.Error(this, FailureText(*failure));
        return;
    }
    page_->RefreshRowIcons();
    grid_->viewport()->update();
}

void MainWindow::OpenExpenseGraph() {
    // What is on the page is counted (its row saves the day first); a month's budget set
    // there shows at once (its row shows the labels again).
    platform::ChildOnFirstUse<expensegraph::ExpenseGraphWindow>(
        *this, "graphform",
        [this] { return new expensegraph::ExpenseGraphWindow(skin_, prompts_, this); })
        .Run(book::ReadingOf(state_.book), state_.icons, state_.chartColors, state_.pageDate,
             [this](const ledger::BudgetBook& budgets) {
                 return Worded(book::SaveBudgets(state_.book, budgets));
             });
}

void MainWindow::OpenYearGraph() {
    // The month files as they stand: the page is not saved first.
    platform::ChildOnFirstUse<yeargraph::MonthGraphWindow>(*this, "monthgraph", [this] {
        return new yeargraph::MonthGraphWindow(skin_, prompts_, this);
    }).Run(book::ReadingOf(state_.book), state_.icons, state_.chartColors, state_.pageDate.year);
}

void MainWindow::EditBudgets() {
    platform::ChildOnFirstUse<budget::BudgetWindow>(*this, "budgetform", [this] {
        return new budget::BudgetWindow(prompts_, this);
    }).Edit(state_.book.budgets, state_.book.categories, [this](const ledger::BudgetBook& budgets) {
        return Worded(book::SaveBudgets(state_.book, budgets));
    });
}

void MainWindow::EditRecurring() {
    platform::ChildOnFirstUse<recurring::RecurringWindow>(
        *this, "recurringform", [this] { return new recurring::RecurringWindow(prompts_, this); })
        .Edit(state_.book.recurring, state_.book.categories, clock_.Today(),
              [this](const ledger::RecurringBook& recurring) {
                  return Worded(book::SaveRecurring(state_.book, recurring));
              });
    // A template that is due already is offered now.
    recurringPutOff_ = false;
    OfferDueEntries();
}

void MainWindow::ImportStatement() {
    const std::optional<statement::ImportResult> imported =
        platform::ChildOnFirstUse<statement::StatementImportWindow>(
            *this, "statementform",
            [this] { return new statement::StatementImportWindow(prompts_, this); })
            .Run(book::ReadingOf(state_.book), state_.book.folders.ImportFile(), clock_.Today(),
                 [this](const std::string& name, bool income) {
                     std::optional<QString> failure =
                         Worded(book::AddCategory(state_.book, name, income));
                     page_->RefreshRowIcons();
                     return failure;
                 });
    // The page may have new rows; rows the file does not take stay, and the cursor.
    if (imported) {
        page_->ReloadPage();
        page_->ShowPageLabels();
    }
}

void MainWindow::OfferDueEntries() {
    if (state_.book.recurringUnreadable || closing_)
        return;
    // Offered at start and on reaching a due day, not from the command table: the same
    // steps as a command that adds rows to the month files.
    if (!Prepare(Before::SaveDay))
        return;
    const ledger::UndoStepScope step(state_.book.store.Journal(), "定期入力");
    const recurring::OfferResult offered = recurring::OfferDueEntries(
        *this, state_.book.store, state_.book.categories, state_.book.recurring,
        state_.book.folders.RecurringFile(), clock_.Today(), prompts_);
    recurringDue_ = state_.book.recurring.NextDue();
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

void MainWindow::OfferFirstStart() {
    const firststart::Choices choices =
        platform::ChildOnFirstUse<firststart::FirstStartDialog>(
            *this, "firststartform",
            [this] { return new firststart::FirstStartDialog(prompts_, this); })
            .Run(state_.book.categories,
                 QDir(prompts_.Folders().StartFolder(platform::FilePurpose::Backup))
                     .filePath(QStringLiteral("Vantrel バックアップ")));
    // Each choice is kept on its own: one that cannot be saved is said and the rest stay.
    state_.book.settings.closing = choices.closing;
    if (std::optional<QString> failure = WriteSettings())
        prompts_.Error(this, *failure);
    if (!choices.budgets.empty()) {
        ledger::BudgetBook budgets = state_.book.budgets;
        for (const auto& [category, amount] : choices.budgets)
            budgets.SetMonthly(category, amount);
        if (std::optional<QString> failure = Worded(book::SaveBudgets(state_.book, budgets)))
            prompts_.Error(this, *failure);
    }
    if (!choices.backupFolder.empty()) {
        const QString folder = QString::fromStdString(choices.backupFolder);
        if (QDir().mkpath(folder)) {
            prompts_.Folders().Remember(platform::FilePurpose::Backup, folder, true);
            if (std::optional<QString> failure = WriteSettings())
                prompts_.Error(this, *failure);
        } else {
            prompts_.Error(this, QStringLiteral("バックアップの保存先を作れません。\n\n") + folder);
        }
    }
    page_->ShowPageLabels();
    if (!choices.standardCategories)
        EditCategories();
}

void MainWindow::OpenHelp() {
    help::ShowGuide(*this, "daypage");
}

void MainWindow::OpenYearTable() {
    const std::optional<reports::EntryPlace> place =
        platform::ChildOnFirstUse<yeartable::YearTableWindow>(*this, "yearform", [this] {
            return new yeartable::YearTableWindow(prompts_, this);
        }).Run(book::ReadingOf(state_.book), state_.pageDate, clock_.Today());
    // A cell asked for: its first entry becomes the page's current row.
    if (place)
        page_->ShowEntry(place->day, place->row);
}

void MainWindow::UndoOrRedo(bool undo) {
    // An open cell edit was committed first (its row saves the page): it is the newest change.
    std::optional<ledger::UndoStep> applied;
    try {
        const UndoOutcome outcome = UndoOrRedoStep(
            state_.book.store, undo, [this, undo](const std::vector<ledger::DayChange>& changed) {
                return prompts_.Message(this, QStringLiteral("確認"),
                                        ChangedSinceQuestion(changed, undo), Icon::Question,
                                        Buttons::YesNo) == Answer::Yes;
            });
        if (outcome.kind == UndoOutcome::Kind::Declined)
            return;
        if (outcome.kind == UndoOutcome::Kind::Applied)
            applied = outcome.step;
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(undo ? QStringLiteral("元に戻せませんでした。")
                                                    : QStringLiteral("やり直せませんでした。"),
                                               e));
    }
    if (!applied) {
        page_->ReloadPage();
        QApplication::beep();
        return;
    }
    // The page's own day first, so that no row of the screen is saved back over the change;
    // then the day the change was on, unless the page shows one of its days.
    page_->ReloadPage();
    if (const std::optional<ledger::Date> day = DayToShowAfter(*applied, state_.pageDate))
        page_->ShowDay(*day);
}

void MainWindow::ExportCsv() {
    ledger::AccountingMonth span;
    std::vector<std::string> lines;
    if (page_->ReadPageMonth(span, lines))
        csvexport::ExportMonth(*this, span, lines, state_.book.categories, state_.book.accounts,
                               prompts_);
}

void MainWindow::ImportFromService() {
    // The day is read again after the merge (it may have new rows); rows the file does not
    // take stay on the page, and the cursor where it was.
    // The phones get the categories' icons, and what is left of this accounting month's
    // budgets when the user allows it.
    const auto phoneExtras = [this](bool shareBudget) {
        netimport::PhoneExtras extras;
        for (int k = 0; k < state_.book.categories.size(); ++k) {
            const QPixmap icon = state_.icons.Icon(k);
            QByteArray png;
            QBuffer buffer(&png);
            if (!icon.isNull() && buffer.open(QIODevice::WriteOnly) && icon.save(&buffer, "PNG"))
                extras.iconsPng.emplace(state_.book.categories.Name(k),
                                        png.toBase64().toStdString());
        }
        if (!shareBudget)
            return extras;
        const reports::MonthBudget month =
            reports::BudgetOfMonthOf(state_.book.store, state_.book.budgets, state_.book.categories,
                                     state_.book.settings.closing, clock_.Today());
        for (const reports::CategoryBudget& c : month.categories) {
            if (const std::optional<ledger::Amount> remaining = c.Remaining())
                extras.budgetLeft.emplace(c.name, *remaining);
        }
        return extras;
    };
    netimport::ImportFromService(
        *this, state_.book.ini, state_.book.store, state_.book.categories,
        state_.book.folders.NetWorkFile(), prompts_, [this] { page_->ReloadPage(); }, phoneExtras);
    if (std::optional<QString> failure = WriteSettings())
        prompts_.Error(this, *failure);
}

void MainWindow::ReviewHeldNetEntries() {
    // A category added there is the page's at once: its icon, its place in the pick list.
    const int written = netimport::ReviewHeldEntries(
        *this, state_.book.store, state_.book.categories, state_.book.folders.NetWorkFile(),
        [this](const std::string& name, bool income) {
            std::optional<QString> failure = Worded(book::AddCategory(state_.book, name, income));
            page_->RefreshRowIcons();
            return failure;
        },
        prompts_);
    if (written > 0)
        page_->ReloadPage();
}

void MainWindow::OfferPendingNetReply() {
    // Offered at start, not from the command table: the steps of the NET機能 command.
    if (!Prepare(Before::SaveDay))
        return;
    const ledger::UndoStepScope step(state_.book.store.Journal(), "NET機能");
    netimport::OfferPendingReply(*this, state_.book.store, state_.book.categories,
                                 state_.book.folders.NetWorkFile(), prompts_,
                                 [this] { page_->ReloadPage(); });
}

void MainWindow::MakeBackup() {
    // The closing day is in ini.ini before the files are copied, as the page's day is.
    if (std::optional<QString> failure = WriteSettings()) {
        prompts_.Error(this, *failure);
        return;
    }
    backup::MakeBackup(*this, state_.book.folders, prompts_);
}

void MainWindow::RestoreBackup() {
    if (backup::RestoreBackup(*this, state_.book.folders, prompts_) != backup::Restored::Yes)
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
    printbook::PrintAccountBook(*this, lines, state_.book.categories, state_.book.accounts,
                                span.label, prompts_);
}

void MainWindow::ChangeClosingDay() {
    const ledger::ClosingDay before = state_.book.settings.closing;
    state_.book.settings.closing =
        platform::ChildOnFirstUse<closingday::ClosingDayDialog>(*this, "simeform", [this] {
            return new closingday::ClosingDayDialog(prompts_, this);
        }).Ask(state_.book.settings.closing);
    // On the disk at once: a crash before the window closes would otherwise count every
    // month by the calendar after the next start.
    if (state_.book.settings.closing != before) {
        if (std::optional<QString> failure = WriteSettings())
            prompts_.Error(this, *failure);
    }
    page_->ShowDay(state_.pageDate);
}

void MainWindow::ToggleExpenseOnly() {
    state_.expenseOnly = !state_.expenseOnly;
    expenseOnlyAction_->setChecked(state_.expenseOnly);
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

}  // namespace mainwindow
