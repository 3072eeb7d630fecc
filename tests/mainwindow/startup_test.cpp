/*
 * Checks the main window from start to close on a throwaway program folder: the files a first
 * start and a close write, the starts it refuses, its tool buttons, menu and shortcuts, the chart
 * colours, how a close or an end of the program treats a page it cannot save, the cleanup of
 * half-written temporaries, backup and restore, and the folders the file choosers start in. Each
 * test builds the window through the fixture's Start, which runs FormCreate. The scripted prompts
 * record every message shown and hand out queued answers in order, so an answer must be queued
 * before the call that asks the question.
 */
#include "csvexport/csvsavedialog.h"
#include "fixture.h"
#include "platform/userfolders.h"

#include <QAccessible>
#include <QToolButton>

#include "skin/chartcolors.h"

#include <QAction>
#include <QMenu>

using testsupport::MainFormTest;
using testsupport::ReadBytes;

namespace {

// The fixed clock makes today 5 March 2024, a Tuesday, so the date label reads 2024/03/05 (火); a
// new book has one empty row and zero totals.
TEST_F(MainFormTest, FirstStartAndCloseWriteTheFiles) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(std::filesystem::is_directory(home / "data"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "pacs"));
    EXPECT_EQ(form->windowTitle(), "Vantrel");
    EXPECT_EQ(LabelText("labeldate"), "2024/03/05 (火)");
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ¥0");
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ¥0");
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_TRUE(prompts.shown.empty());
    form->close();
    // The whole file is compared byte for byte, CR LF included, so these are the default settings
    // a first close writes.
    EXPECT_EQ(ReadBytes(home / "ini.ini"),
              "[setting]\r\nclipbmp=\r\ndisplayclip=0\r\nsime=0\r\nsime15before=1\r\n"
              "[ExtImg]\r\nnum=0\r\n");
    EXPECT_TRUE(std::filesystem::exists(home / "data" / "202403.csv"));
    // The untouched empty row is not written as an entry, so the month file exists but holds zero
    // bytes.
    EXPECT_EQ(ReadBytes(home / "data" / "202403.csv"), "");
}

TEST_F(MainFormTest, MissingCategoryListRefusesToStartAndWritesNothing) {
    std::filesystem::remove(home / "setting.dat");
    EXPECT_FALSE(Start());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "注意");
    EXPECT_EQ(prompts.shown[0].text, "setting.dat がありません");
    // The window is destroyed before the checks, so neither the refused start nor the teardown may
    // create ini.ini, data or pacs.
    form.reset();
    EXPECT_FALSE(std::filesystem::exists(home / "ini.ini"));
    EXPECT_FALSE(std::filesystem::exists(home / "data"));
    EXPECT_FALSE(std::filesystem::exists(home / "pacs"));
}

// A category list that cannot be parsed gets its own caption and text, unlike the missing file
// above.
TEST_F(MainFormTest, CorruptCategoryListRefusesToStart) {
    testsupport::WriteBytes(home / "setting.dat", "garbage\r\n");
    EXPECT_FALSE(Start());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "error");
    EXPECT_TRUE(prompts.shown[0].text.contains("File contains no data or corrupt file "));
}

TEST_F(MainFormTest, UnreadableIniIsReportedAndNotOverwritten) {
    // A folder named ini.ini cannot be read as a file; the start still succeeds, with one message
    // that names the file.
    std::filesystem::create_directory(home / "ini.ini");  // cannot be read as a file
    ASSERT_TRUE(Start());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains("ini.ini"));
    form->close();
    // The folder still standing after close shows the settings were not written over the
    // unreadable path.
    EXPECT_TRUE(std::filesystem::is_directory(home / "ini.ini"));
}

// Every tool button has a name a screen reader can say, and its tooltip names its key.
TEST_F(MainFormTest, ToolButtonsHaveNamesAndTheirKeys) {
    ASSERT_TRUE(Start());
    const struct {
        const char* objectName;
        const char* name;
        const char* tip;
    } buttons[] = {
        {mainwindow::MainWindow::kPreviousDayButton, "前日", "前日 (PageUp)"},
        {mainwindow::MainWindow::kNextDayButton, "翌日", "翌日 (PageDown)"},
        {mainwindow::MainWindow::kTodayButton, "今日", "今日 (Ctrl+T)"},
        {mainwindow::MainWindow::kCalendarButton, "カレンダー", "カレンダー (Ctrl+K)"},
        {mainwindow::MainWindow::kCategoriesButton, "費目設定", "費目設定 (Ctrl+H)"},
        {mainwindow::MainWindow::kGraphButton, "グラフ", "グラフ (Ctrl+G)"},
        {mainwindow::MainWindow::kMenuButton, "メニュー", "メニュー (F10)"},
        {mainwindow::MainWindow::kMinimiseButton, "最小化", "最小化"},
        {mainwindow::MainWindow::kCloseButton, "閉じる", "閉じる"},
    };
    // The object name is streamed into the assertion, so a missing button is named in the failure.
    for (const auto& b : buttons) {
        auto* button = Find<QToolButton>(b.objectName);
        ASSERT_NE(button, nullptr) << b.objectName;
        // The name comes through the accessibility interface, which is what a screen reader reads.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), b.name);
        EXPECT_EQ(button->toolTip(), b.tip);
    }
}

TEST_F(MainFormTest, WindowMenuHoldsEveryItemInOrder) {
    ASSERT_TRUE(Start());
    QStringList items;
    // Each separator becomes "-", so the joined string checks the order of items and their
    // grouping in one comparison.
    for (QAction* a : Find<QMenu>(mainwindow::MainWindow::kWindowMenu)->actions()) {
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(
        items.join('|'),
        "今日へ...（入力完了）|-|行削除|新規行|-|CSV書き出し|NET機能|明細取込|締め日変更|-|電卓|-|"
        "コピー|貼り付け|検索|-|合計を総支出のみ表示|-|月別グラフ|年間収支表|定期入力|"
        "予算設定|家計簿印刷|-|"
        "バックアップ作成|バックアップ読み込み|-|元に戻す|やり直す|-|NET機能の保留データ|-|"
        "口座設定|口座残高|-|ヘルプ");
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kTodayItem)->shortcut(),
              QKeySequence("Ctrl+T"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kExpenseOnlyItem)->shortcut(),
              QKeySequence("F8"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kCalendarKey)->shortcut(),
              QKeySequence("Ctrl+K"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kCategoriesKey)->shortcut(),
              QKeySequence("Ctrl+H"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kYearTableItem)->shortcut(),
              QKeySequence("Ctrl+Y"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kBudgetItem)->shortcut(),
              QKeySequence("Ctrl+B"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kRecurringItem)->shortcut(),
              QKeySequence("Ctrl+R"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kStatementItem)->shortcut(),
              QKeySequence("Ctrl+I"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kUndoItem)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Find<QAction>(mainwindow::MainWindow::kRedoItem)->shortcut(),
              QKeySequence("Ctrl+Shift+Z"));
    // Backup and restore are asserted visible even though the backup test calls them hidden menu
    // items.
    EXPECT_TRUE(Find<QAction>(mainwindow::MainWindow::kBackupItem)->isVisible());
    EXPECT_TRUE(Find<QAction>(mainwindow::MainWindow::kRestoreItem)->isVisible());
    // The Ctrl+K command is an action of the window but has no place in the menu.
    EXPECT_FALSE(Find<QMenu>(mainwindow::MainWindow::kWindowMenu)
                     ->actions()
                     .contains(Find<QAction>(mainwindow::MainWindow::kCalendarKey)));
}

TEST_F(MainFormTest, ClosingWithAnUnwritableDayAsksBeforeLosingIt) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "800");
    // The day is typed first and the folder broken afterwards, so only the save at close fails.
    BreakDataFolder();
    // The No is queued before close because close asks whether to quit without saving; No keeps
    // the window open.
    prompts.answers.push_back(platform::Prompts::Answer::No);
    EXPECT_FALSE(form->close());  // the user chose to stay
    EXPECT_EQ(prompts.shown.back().caption, "警告");
    // The typed amount is still on the page after the refused close.
    EXPECT_EQ(Cell(0, 2), "800");
    // Once the folder is writable again, close saves the kept page without asking.
    RepairDataFolder();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,800,\r\n");
}

// Entries 0 and 19 are spot checks of the fixed colours; entries 20 to 32 are compared one by one
// with the table, and the index is streamed so a failure names the entry.
TEST(ChartColors, FixedAndGeneratedColours) {
    auto colors = skin::MakeChartColors();
    EXPECT_EQ(colors[0], QColor(107, 107, 255));
    EXPECT_EQ(colors[19], QColor(255, 223, 207));
    const int generated[13][3] = {{219, 8, 0},    {171, 69, 51}, {94, 41, 81},   {121, 20, 108},
                                  {15, 214, 17},  {93, 233, 74}, {177, 83, 197}, {78, 183, 215},
                                  {118, 84, 41},  {71, 210, 62}, {222, 38, 122}, {248, 197, 73},
                                  {210, 226, 125}};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(colors[20 + i], QColor(generated[i][0], generated[i][1], generated[i][2])) << i;
    }
}

}  // namespace

namespace {

TEST_F(MainFormTest, TerminationSavesWithoutAsking) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "90");
    BreakDataFolder();
    form->show();
    // Nothing was queued in prompts, so any question here would show up in shown and fail the next
    // check.
    form->Terminate();  // the save fails: no question, the program ends all the same
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(form->isVisible());
    RepairDataFolder();

    // With a writable folder the page reaches its file.
    prompts.shown.clear();
    // A second window on the same folder; the messages of the first run are cleared so they cannot
    // count against it.
    form.reset();
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "90");
    form->Terminate();
    // Terminate writes the page and the settings, even though it never asks.
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,90,\r\n");
    EXPECT_TRUE(std::filesystem::exists(home / "ini.ini"));
}

}  // namespace

namespace {

// A save killed half way leaves a hidden temporary file; the next start removes the
// program's own and touches nothing else.
TEST_F(MainFormTest, StartRemovesLeftoverTemporaryFilesOfOurWrites) {
    // The files expected to be removed are a dot, the name of a file the program writes in that
    // very folder, a dot and six letters or digits. Each kept file breaks one part of that: a
    // seven-character suffix, a file that is not a month, a month name that is too short, a month
    // temporary outside data, an ini temporary inside data, and a hyphen in the suffix.
    std::filesystem::create_directories(home / "data");
    const std::vector<std::filesystem::path> ours = {
        home / "data" / ".202403.csv.AbC123", home / "data" / ".199912.csv.zzzzzz",
        home / ".ini.ini.Xy12Z9", home / ".setting.dat.q1w2e3"};
    const std::vector<std::filesystem::path> others = {
        home / "data" / "202403.csv",        home / "data" / ".202403.csv.toolong1",
        home / "data" / ".notes.txt.abcdef", home / "data" / ".2024.csv.abcdef",
        home / ".202403.csv.abcdef",         home / "data" / ".ini.ini.abcdef",
        home / ".setting.dat.ab-def"};
    for (const auto& path : ours)
        testsupport::WriteBytes(path, "half");
    for (const auto& path : others)
        testsupport::WriteBytes(path, "keep");
    // Start does the cleanup, so it must succeed before anything is checked.
    ASSERT_TRUE(Start());
    for (const auto& path : ours)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : others)
        EXPECT_EQ(testsupport::ReadBytes(path), "keep") << path;
}

}  // namespace

namespace {

// The backup commands behind the hidden menu items: the page and the closing day reach the
// files first; a restore refuses the book's own folder, replaces the book and ends the
// program without writing anything over what it restored.
TEST_F(MainFormTest, BackupAndRestoreCommands) {
    WriteMonth("202403", {"20240301,食費,,100,"});
    // A settings file with a closing day is already there, so the backup also carries a
    // non-default ini.ini.
    testsupport::WriteBytes(home / "ini.ini", "[setting]\r\nsime=25\r\n");
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "40");
    testsupport::TempDir elsewhere;  // outside the book: a backup inside it is never restored
    const std::filesystem::path& place = elsewhere.path();
    prompts.folderToChoose = QString::fromStdString(place.string());
    Find<QAction>(mainwindow::MainWindow::kBackupItem)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.endsWith("\" フォルダにバックアップを作成しました。"))
        << prompts.shown[0].text.toStdString();
    std::filesystem::path backup;
    // The chooser's folder holds only the new backup, so the last entry found is that backup.
    for (const auto& e : std::filesystem::directory_iterator(place))
        backup = e.path();
    // The page typed on 5 March reached the month file before it was copied.
    EXPECT_EQ(MonthText("202403"), "20240301,食費,,100,\r\n20240305,食費,,40,\r\n");
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(backup / "data" / "202403.csv")),
              "20240301,食費,,100,\r\n20240305,食費,,40,\r\n");

    // The book's own folder is refused before anything is touched.
    prompts.folderToChoose = QString::fromStdString(home.path().string());
    // An Ok is queued for the restore's confirmation, so the refusal comes from the folder check
    // and not from a cancel.
    prompts.answers = {platform::Prompts::Answer::Ok};
    Find<QAction>(mainwindow::MainWindow::kRestoreItem)->trigger();
    EXPECT_EQ(prompts.shown.back().caption, "error");

    // A real backup: the book is replaced and the program ends without saving over it.
    EditCell(0, 3, "not saved");
    // Emptying the month file means the later contents can only come from the backup, and the memo
    // typed above must not reach it.
    testsupport::WriteBytes(home / "data" / "202403.csv", "");
    prompts.folderToChoose = QString::fromStdString(backup.string());
    prompts.answers = {platform::Prompts::Answer::Ok};
    Find<QAction>(mainwindow::MainWindow::kRestoreItem)->trigger();
    EXPECT_EQ(prompts.shown.back().text, "データ読み込み完了。ソフトを再起動してください。");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(MonthText("202403"), "20240301,食費,,100,\r\n20240305,食費,,40,\r\n");
    // The restored settings match the backup, so ending the program wrote nothing over them.
    EXPECT_EQ(testsupport::ReadBytes(home / "ini.ini"), testsupport::ReadBytes(backup / "ini.ini"));
}

// Each kind of file chooser starts where it last chose, also after a restart (ini.ini keeps
// the folders), and never in a folder that is gone.
TEST_F(MainFormTest, FileChoosersStartWhereTheyLastChose) {
    ASSERT_TRUE(Start());
    const QString documents = platform::DocumentsFolder();
    testsupport::TempDir elsewhere;
    const std::filesystem::path backups = elsewhere / "backups";
    const std::filesystem::path exports = elsewhere / "csv";
    std::filesystem::create_directories(backups);
    std::filesystem::create_directories(exports);
    const QString backupFolder = QString::fromStdString(backups.string());
    // Only the CSV options dialog is accepted: an option is ticked and Return pressed, so the
    // dialog closes through its default button and its result is returned; every other dialog is
    // rejected.
    prompts.dialogHandler = [](QDialog& dialog) {  // the export's options: Enter takes them
        if (!qobject_cast<csvexport::CsvSaveDialog*>(&dialog))
            return int(QDialog::Rejected);
        auto* first =
            dialog.findChild<QAbstractButton*>(csvexport::CsvSaveDialog::kExpenseNegative);
        first->setChecked(true);
        QTest::keyClick(first, Qt::Key_Return);
        return dialog.result();
    };

    prompts.folderToChoose = backupFolder;
    Find<QAction>(mainwindow::MainWindow::kBackupItem)->trigger();
    // lastStart records where the folder chooser opened; with nothing remembered yet, that is the
    // documents folder.
    EXPECT_EQ(prompts.lastStart, documents);  // first time: the documents folder
    prompts.fileToSave = QString::fromStdString((exports / "march.csv").string());
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    EXPECT_TRUE(prompts.lastProposed.startsWith(documents + "/"))
        << prompts.lastProposed.toStdString();
    prompts.folderToChoose.clear();  // cancelled: remembers nothing
    Find<QAction>(mainwindow::MainWindow::kBackupItem)->trigger();
    EXPECT_EQ(prompts.lastStart, backupFolder);
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    // The proposed file is in the folder last saved to, but named after the page's month, not
    // march.csv.
    EXPECT_EQ(prompts.lastProposed, QString::fromStdString((exports / "202403.csv").string()));

    // After a restart too; a folder that is gone is not proposed.
    form->close();
    const std::string ini = testsupport::ReadBytes(home / "ini.ini");
    // The remembered folders are written to ini.ini at close, which is what lets them outlive the
    // restart.
    EXPECT_NE(ini.find("[Folders]"), std::string::npos) << ini;
    form.reset();
    // Clearing lastStart ensures the value read after the restart comes from the new window.
    prompts.lastStart.clear();
    ASSERT_TRUE(Start());
    Find<QAction>(mainwindow::MainWindow::kBackupItem)->trigger();
    EXPECT_EQ(prompts.lastStart, backupFolder);
    // With the remembered folder deleted, the chooser falls back to the documents folder.
    std::filesystem::remove_all(backups);
    Find<QAction>(mainwindow::MainWindow::kBackupItem)->trigger();
    EXPECT_EQ(prompts.lastStart, documents);
}

}  // namespace
