#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "daymodel.h"
#include "daypage.h"
#include "ledger/accountingmonth.h"
#include "ledger/folders.h"
#include "ledger/gridcellfile.h"
#include "pageprotocol.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "skin/builtinicons.h"
#include "skin/skin.h"
#include "windowlook.h"
#include "windowstate.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace mainwindow {

class DayGrid;
class PageController;
class PageSearch;
class RowCommands;
class DescriptionHistory;
class WindowKeys;

// The main window: one day page of the account book, its balances, the date navigation
// and the window menu. Owns the state every dialog works on.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The object names of the controls (their designer names), set by the tables of the
    // buttons and the commands; tests and tools find the controls by these.
    // The buttons of the window:
    static constexpr const char* kPreviousDayButton = "SpeedButton1";
    static constexpr const char* kNextDayButton = "SpeedButton2";
    static constexpr const char* kTodayButton = "SpeedButton9";
    static constexpr const char* kCalendarButton = "SpeedButton4";
    static constexpr const char* kCategoriesButton = "SpeedButton7";
    static constexpr const char* kGraphButton = "SpeedButton8";
    static constexpr const char* kMenuButton = "SpeedButton3";
    static constexpr const char* kMinimiseButton = "SpeedButton5";
    static constexpr const char* kCloseButton = "SpeedButton6";
    // The commands (items of the window menu, the grid menu, or keys alone):
    static constexpr const char* kTodayItem = "N2";
    static constexpr const char* kDeleteRowItem = "MenuItem1";
    static constexpr const char* kNewRowItem = "N1";
    static constexpr const char* kCsvItem = "CSV1";
    static constexpr const char* kNetItem = "NET1";
    static constexpr const char* kStatementItem = "statement1";
    static constexpr const char* kClosingDayItem = "N9";
    static constexpr const char* kCalculatorItem = "cal";
    static constexpr const char* kCopyItem = "copy1";
    static constexpr const char* kPasteItem = "paste1";
    static constexpr const char* kSearchItem = "search1";
    static constexpr const char* kExpenseOnlyItem = "N13";
    static constexpr const char* kYearGraphItem = "N14";
    static constexpr const char* kYearTableItem = "yeartable1";
    static constexpr const char* kRecurringItem = "recurring1";
    static constexpr const char* kBudgetItem = "budget1";
    static constexpr const char* kPrintItem = "N15";
    static constexpr const char* kBackupItem = "backup1";
    static constexpr const char* kRestoreItem = "backuprevert1";
    static constexpr const char* kUndoItem = "undo1";
    static constexpr const char* kRedoItem = "redo1";
    static constexpr const char* kHeldItem = "netheld1";
    static constexpr const char* kAccountsItem = "accounts1";
    static constexpr const char* kBalancesItem = "balances1";
    static constexpr const char* kHelpItem = "help1";
    static constexpr const char* kCalendarKey = "N11";
    static constexpr const char* kGraphKey = "N12";
    static constexpr const char* kCategoriesKey = "N16";
    static constexpr const char* kDeleteRowHereItem = "deleteRow1";
    static constexpr const char* kNewRowHereItem = "newRow1";
    static constexpr const char* kPreviousDayCommand = "previousDay1";
    static constexpr const char* kNextDayCommand = "nextDay1";
    static constexpr const char* kMenuCommand = "menu1";
    static constexpr const char* kMinimiseCommand = "minimise1";
    static constexpr const char* kCloseCommand = "close1";
    // The menus:
    static constexpr const char* kWindowMenu = "PopupMenu1";
    static constexpr const char* kGridMenu = "PopupMenu2";

    MainWindow(ledger::ProgramFolders folders, platform::Prompts& prompts,
               const platform::Clock& clock, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: folders, settings, categories and today's page. False when the program
    // cannot start (no category list); the user has been told why.
    bool FormCreate();

    // What the window holds, for tests and tools; commands change it, not its readers.
    const WindowState& state() const { return state_; }
    DayModel& model() { return model_; }

    // The page-change protocol: commit an open cell edit, save the page's day, then show
    // `newDate` with its balances. False, with the page left as it was, when the edit was
    // refused, the day could not be saved or the user kept rows the file would not take.
    //
    // A command that reads the month files (a report, an export) declares in its row of the
    // command table that the page's day is saved first (Before::SaveDay), so that what is on
    // the screen is in the files; it does not run when that fails. Each feature lives in its
    // folder behind one entry point; its command here is a row of the table and the call.
    bool ShowDay(const ledger::Date& newDate);

    // Closes as the close button does, without questions: for the end of a session.
    void Terminate();
    // Saves the page and the settings now (the session manager asks before logging out).
    void SaveAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What must happen before a command runs, declared in its row of the command table.
    enum class Before {
        Nothing,
        FinishEdit,  // an open cell edit is committed; a refused one stops the command
        SavePage,    // the page's rows are saved as they stand
        SaveDay,     // the page's day is in its month file and shown again (ShowDay)
    };
    // What must happen after it.
    enum class After {
        Nothing,
        Labels,  // the page's balances and budget are shown again
    };
    struct Steps {
        Before before = Before::Nothing;
        After after = After::Nothing;
        // The name of the undo step that the command's changes to the month files make;
        // none for a command that changes no month file.
        const char* undoStep = nullptr;
    };
    // Runs a command with its steps; nothing runs when the step before it fails.
    void RunCommand(const Steps& steps, const std::function<void()>& command);
    bool Prepare(Before before);

    // The commands of the command table (mainwindow.cpp), by what they do.
    void StepDay(int days);  // PageUp, PageDown: the previous or the next day
    void GoToToday();
    void OpenCalendar();
    void EditCategories();
    void OpenExpenseGraph();
    void OpenYearGraph();
    void OpenYearTable();
    void EditBudgets();
    void EditRecurring();
    // 口座設定: the accounts; the page shows the 口座 column once there is a second one.
    void EditAccounts();
    // 口座残高: each account's balance, its register, the balance counted.
    void OpenAccountBalances();
    // ヘルプ (F1): the guide at the day page's section.
    void OpenHelp();
    // はじめの設定 on a new book: the closing day, the categories, budgets, the backup folder.
    void OfferFirstStart();
    // The card bills due by today that the book has not recorded: offered at start and after
    // 口座設定, as the recurring entries are.
    void OfferCardBills();
    void ImportStatement();
    // Asks about the recurring entries due by today, and enters what the user chose.
    void OfferDueEntries();
    // After a page change: asks when the page reached a due date (once per run after
    // 今はしない).
    void OfferDueEntriesIfReached();
    void ExportCsv();
    // Takes back the newest change to the month files, or makes again the last one taken
    // back, and shows its day.
    void UndoOrRedo(bool undo);
    void PrintBook();
    void ImportFromService();
    // A network import's reply that the program did not live to merge: offered at start-up.
    void OfferPendingNetReply();
    // NET機能の保留データ: decides on the entries from the service that were held.
    void ReviewHeldNetEntries();
    void MakeBackup();
    void RestoreBackup();
    void ChangeClosingDay();
    void ToggleExpenseOnly();
    void OpenCalculator();
    void MinimiseProgram();
    void CloseWindow();
    void OpenWindowMenuAtPointer();

    void BuildControls();
    // The command table and the buttons that give its commands (commandtable.cpp).
    void BuildButtons();
    void BuildCommands();
    // Writes ini.ini; what failed, in the user's words.
    std::optional<QString> WriteSettings();
    // Saves the page's day and ini.ini. With askOnFailure the user decides whether a day
    // that cannot be written may be left (false: stay open); without, failures are logged.
    bool FormClose(bool askOnFailure);

    // The controls the window works with; every control's designer name is its object name,
    // set where it is made (BuildControls, BuildCommands).
    DayGrid* grid_ = nullptr;               // maingrid
    PageLabels labels_;                     // labeldate, Labelday, labelsub, labelbudget
    QPushButton* focusSink_ = nullptr;      // focusbutton: takes the focus off the grid
    QToolButton* menuButton_ = nullptr;     // SpeedButton3
    QMenu* windowMenu_ = nullptr;           // PopupMenu1
    QMenu* gridMenu_ = nullptr;             // PopupMenu2
    QAction* expenseOnlyAction_ = nullptr;  // N13

    platform::Prompts& prompts_;
    const platform::Clock& clock_;
    WindowState state_;
    DayModel model_;
    // The day page and its protocol (made once the controls are there).
    std::unique_ptr<PageController> page_;
    skin::SkinImages skin_;
    std::unique_ptr<RowCommands> rows_;
    std::unique_ptr<PageSearch> search_;
    // The 摘要 used before, for the completion of the 摘要 cell.
    std::unique_ptr<DescriptionHistory> descriptions_;
    WindowKeys* keys_ = nullptr;  // owned as a child
    bool closing_ = false;
    // ini.ini exists but could not be read: it is not written over.
    bool iniUnreadable_ = false;
    bool terminating_ = false;
    // A backup was restored: the window ends without writing anything over it.
    bool restored_ = false;
    // The earliest date a recurring entry is next due, and whether the user put them off.
    std::optional<ledger::Date> recurringDue_;
    bool recurringPutOff_ = false;
};

}  // namespace mainwindow
