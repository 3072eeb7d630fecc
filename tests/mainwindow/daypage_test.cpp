/*
 * Drives the main window's day page through MainFormTest: month files are written under home/data
 * before Start, then labels, grid cells and the files themselves are read back. The tests cover
 * the day and month balance labels, expense-only mode and a closing day that moves the month span,
 * day moves across months, which rows are written or dropped, rows written back byte for byte when
 * nobody edited them, failed or unreadable files, and how the grid, its header and the calendar's
 * buttons are painted. Moving off a day and back is used throughout as the step that makes the
 * page save.
 */
#include "fixture.h"
#include "mainwindow/calendardialog.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QToolButton>

using testsupport::MainFormTest;

namespace {

// Three of the four lines fall on 5 Mar, so three rows: income 5000 less food 1200 gives the day's
// 3,800, and the month subtracts 1 Mar's 300 as well for 3,500. The category missing from the list
// is shown yet enters neither total. Expense-only mode shows 1,200 and 1,500 spent, and a second
// trigger turns it off again.
TEST_F(MainFormTest, DayAndMonthBalances) {
    WriteMonth("202403", {"20240305,給料,,5000,", "20240305,食費,スーパー,1200,",
                          "20240301,食費,,300,", "20240305,消えた費目,,999,"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(Cell(2, 0), "消えた費目");  // shown, counted nowhere
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ¥3,800");
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ¥3,500");
    Trigger(mainwindow::MainWindow::kExpenseOnlyItem);
    EXPECT_TRUE(Find<QAction>(mainwindow::MainWindow::kExpenseOnlyItem)->isChecked());
    EXPECT_EQ(LabelText("Labelday"), "今日の支出 ▲ ¥1,200");
    EXPECT_EQ(LabelText("labelsub"), "今月の総支出 ▲ ¥1,500");
    Trigger(mainwindow::MainWindow::kExpenseOnlyItem);
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ¥3,800");
}

// With sime=25 the page of 5 Mar covers 26 Feb to 25 Mar: 100 + 200 = 300, while 25 Feb's 7 and 26
// Mar's 400 fall outside. On 26 Mar the span becomes 26 Mar to 25 Apr and only 400 counts.
TEST_F(MainFormTest, MonthBalanceFollowsTheClosingDay) {
    testsupport::WriteBytes(home / "ini.ini", "[setting]\r\nsime=25\r\n");
    WriteMonth("202402", {"20240226,食費,,100,", "20240225,食費,,7,"});
    WriteMonth("202403", {"20240325,食費,,200,", "20240326,食費,,400,"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥300");  // 26 Feb to 25 Mar
    ASSERT_TRUE(form->ShowDay({2024, 3, 26}));
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥400");  // 26 Mar to 25 Apr
    EXPECT_EQ(LabelText("labeldate"), "2024/03/26 (火)");
}

// From 31 Mar the next day is 1 Apr, read from April's file; two steps back reach 30 Mar. The
// today button reads the clock again, so moving the fixed clock to 9 May moves the page there.
TEST_F(MainFormTest, NextAndPreviousDayCrossMonths) {
    WriteMonth("202404", {"20240401,食費,,50,"});
    clock.Set({2024, 3, 31});
    ASSERT_TRUE(Start());
    Press(mainwindow::MainWindow::kNextDayButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 4, 1}));
    EXPECT_EQ(LabelText("labeldate"), "2024/04/01 (月)");
    EXPECT_EQ(Cell(0, 2), "50");
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥50");
    Press(mainwindow::MainWindow::kPreviousDayButton);
    Press(mainwindow::MainWindow::kPreviousDayButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 30}));
    clock.Set({2024, 5, 9});
    Press(mainwindow::MainWindow::kTodayButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 5, 9}));
}

// A row with a category but no amount is not written, so after leaving the day and coming back the
// page holds one empty row.
TEST_F(MainFormTest, RowsWithoutAnAmountAreNotKept) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EXPECT_EQ(Cell(0, 0), "食費");
    Press(mainwindow::MainWindow::kNextDayButton);
    Press(mainwindow::MainWindow::kPreviousDayButton);
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_TRUE(model().IsRowEmpty(0));
}

// The 5 Mar line holds bytes that do not decode cleanly, and the item column shows a replacement
// character. After only the amount is edited, the other fields are written back with their
// original bytes and only 100 turns into 150.
TEST_F(MainFormTest, UntouchedCellsKeepTheirBytesEvenWhenNotCp932) {
    std::filesystem::create_directories(home / "data");
    const std::string line = "20240305,\x90\x48\x94\xEF,\x81\x20\xFF,100,\x80memo";
    testsupport::WriteBytes(home / "data" / "202403.csv", "20240301,a,,1,\r\n" + line + "\r\n");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Cell(0, 1).contains(QChar(0xFFFD)));
    EditCell(0, 2, "150");  // another cell of the row is edited
    Press(mainwindow::MainWindow::kNextDayButton);
    Press(mainwindow::MainWindow::kPreviousDayButton);
    EXPECT_EQ(testsupport::ReadBytes(home / "data" / "202403.csv"),
              "20240301,a,,1,\r\n20240305,\x90\x48\x94\xEF,\x81\x20\xFF,150,\x80memo\r\n");
}

// BreakDataFolder makes the save fail: ShowDay returns false, one error names the month file's
// path and the system's reason, and the page keeps its typed 640. After RepairDataFolder the same
// move succeeds and writes the row.
TEST_F(MainFormTest, FailedSaveKeepsThePageAndTriesAgainLater) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "640");
    BreakDataFolder();
    EXPECT_FALSE(form->ShowDay({2024, 3, 6}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "error");
    EXPECT_TRUE(prompts.shown[0].text.contains(
        QString::fromStdString((home / "data" / "202403.csv").string())));
    EXPECT_TRUE(prompts.shown[0].text.contains("Not a directory"));
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 5}));
    EXPECT_EQ(Cell(0, 2), "640");

    RepairDataFolder();
    EXPECT_TRUE(form->ShowDay({2024, 3, 6}));
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,640,\r\n");
}

TEST_F(MainFormTest, UnreadableDayIsNotSavedOver) {
    std::filesystem::create_directories(home / "data" / "202403.csv");  // unreadable as a file
    ASSERT_TRUE(Start());
    EXPECT_EQ(prompts.shown.size(), 2u);  // the day, then the month total
    // Leaving a page whose file could not be read writes nothing, so the directory is still in
    // place after the move to April.
    EXPECT_TRUE(form->ShowDay({2024, 4, 1}));
    EXPECT_TRUE(std::filesystem::is_directory(home / "data" / "202403.csv"));
}

TEST_F(MainFormTest, CategoryReloadSetsKindsAnew) {
    WriteMonth("202403", {"20240305,食費,,100,"});
    ASSERT_TRUE(Start());
    EXPECT_FALSE(model().data(model().index(0, 0), Qt::ForegroundRole).isValid());
    // 食費 becomes an income in the category list; the row takes the income colours.
    ledger::GridTable t = ledger::ReadGridCellFile(home / "setting.dat");
    t.SetCell(0, 1, ledger::ToCp932("収入"));
    ledger::WriteGridCellFile(home / "setting.dat", t);
    // The button rereads setting.dat, and the shown row takes its kind from the new list rather
    // than from the one read at start.
    Press(mainwindow::MainWindow::kCategoriesButton);
    EXPECT_EQ(model().data(model().index(0, 3), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::white));
    EXPECT_EQ(model().data(model().index(0, 3), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(116, 168, 240));
}

}  // namespace

namespace {

// Page rows 1 and 3 get (241,244,249), row 4 white, and an income row (116,168,240) with white
// text in any column. Amounts align right, memos left, and the category cell has a decoration. In
// the grabbed viewport the grey border (216,216,216) marks each cell's right edge except in the
// last column, and the bottom edge of the last row only.
TEST_F(MainFormTest, GridPaintsRowsByPositionAndKind) {
    WriteMonth("202403", {"20240305,食費,,1,", "20240305,給料,,2,", "20240305,交通費,,3,",
                          "20240305,日用品,,4,"});
    ASSERT_TRUE(Start());
    auto background = [&](int row, int column) {
        return model().data(model().index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(background(0, 0), QColor(241, 244, 249));  // page row 1
    EXPECT_EQ(background(1, 3), QColor(116, 168, 240));  // page row 2: an income
    EXPECT_EQ(model().data(model().index(1, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::white));
    EXPECT_EQ(background(2, 2), QColor(241, 244, 249));
    EXPECT_EQ(background(3, 1), QColor(Qt::white));
    EXPECT_EQ(model().data(model().index(0, 2), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model().data(model().index(0, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(model().data(model().index(0, 0), Qt::DecorationRole).isNull());

    form->show();
    // Clearing the selection and current cell keeps highlight colours off the pixels sampled
    // below.
    grid().clearSelection();
    grid().setCurrentIndex({});
    QImage cells = grid().viewport()->grab().toImage();
    const QColor border(216, 216, 216);
    auto pixel = [&](int x, int y) { return QColor(cells.pixel(x, y)); };
    // Position plus 13 is sampled as a point inside a row and position plus 25 as a point on its
    // bottom edge.
    const int rightOfFirst = grid().columnViewportPosition(0) + grid().columnWidth(0) - 1;
    EXPECT_EQ(pixel(rightOfFirst, grid().rowViewportPosition(0) + 13), border);
    const int lastColumnRight = grid().columnViewportPosition(3) + grid().columnWidth(3) - 1;
    EXPECT_NE(pixel(lastColumnRight, grid().rowViewportPosition(0) + 13), border);
    EXPECT_EQ(pixel(200, grid().rowViewportPosition(3) + 25), border);  // the last row's bottom
    EXPECT_NE(pixel(200, grid().rowViewportPosition(0) + 25), border);

    // After the append the old last row loses its bottom border and the new row carries it.
    model().AppendEmptyRow();  // the bottom border moves to the new last row
    cells = grid().viewport()->grab().toImage();
    EXPECT_NE(pixel(200, grid().rowViewportPosition(3) + 25), border);
    EXPECT_EQ(pixel(200, grid().rowViewportPosition(4) + 25), border);

    // The header row: its picture stretched behind the captions.
    QImage header = grid().horizontalHeader()->grab().toImage();
    QImage picture = skin::SkinImages::Builtin().toprowbg;
    EXPECT_EQ(QColor(header.pixel(100, 3)), QColor(picture.pixel(20, 3)));
}

}  // namespace

namespace {

// A closing day makes the span reach into the previous month: its entries count even while
// the page's own month has no file yet.
TEST_F(MainFormTest, MonthBalanceCountsTheSpanBeforeThePageMonthHasAFile) {
    testsupport::WriteBytes(home / "ini.ini", "[setting]\r\nsime=25\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ¥0");  // no file anywhere in the span
    // Destroying the first window makes the second Start read the February file written after it:
    // 26 Feb's 100 is inside 26 Feb to 25 Mar, 25 Feb's 7 is not.
    form.reset();
    WriteMonth("202402", {"20240226,食費,,100,", "20240225,食費,,7,"});
    ASSERT_TRUE(Start());
    ASSERT_FALSE(std::filesystem::exists(home / "data" / "202403.csv"));
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥100");
}

// A stray NUL (a damaged block, another tool) neither hides the lines after it nor loses
// them at the next save.
TEST_F(MainFormTest, NulByteInAMonthFileLosesNothing) {
    std::filesystem::create_directories(home / "data");
    const std::string food = ledger::ToCp932("食費");
    // The NUL sits in the memo of the 4 Mar line; all three lines still count, 2 + 100 + 300 = 402
    // spent.
    const std::string before = "20240304," + food + ",,2," + std::string("x\0y", 3) + "\r\n";
    const std::string after = "20240306," + food + ",,300,\r\n";
    testsupport::WriteBytes(home / "data" / "202403.csv",
                            before + "20240305," + food + ",,100,\r\n" + after);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Cell(0, 2), "100");
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥402");
    EditCell(0, 2, "150");
    Press(mainwindow::MainWindow::kNextDayButton);
    // The untouched lines keep their bytes and order, and the edited day's row is written after
    // them; the next page shows 6 Mar's 300.
    EXPECT_EQ(testsupport::ReadBytes(home / "data" / "202403.csv"),
              before + after + "20240305," + food + ",,150,\r\n");
    EXPECT_EQ(Cell(0, 2), "300");
}

// Lines written by other tools come back byte for byte when nobody edited their row, even
// where the comma rules would read them otherwise (an unquoted blank, a sixth field).
TEST_F(MainFormTest, UntouchedRowsAreWrittenBackAsTheyWereRead) {
    std::filesystem::create_directories(home / "data");
    const std::string food = ledger::ToCp932("食費");
    const std::string foreign = "20240305," + food + "," + ledger::ToCp932("スーパー 特売") +
                                ",500," + ledger::ToCp932("メモ") + ",extra";
    // One line has a sixth field and a space in the item, the other quotes its category and
    // amount; neither is in the form the rules would write, yet both come back unchanged while
    // nobody edits them.
    const std::string quoted = "20240305,\"" + food + "\",,\"70\",";
    testsupport::WriteBytes(home / "data" / "202403.csv", foreign + "\r\n" + quoted + "\r\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(model().rowCount(), 2);
    Press(mainwindow::MainWindow::kNextDayButton);
    Press(mainwindow::MainWindow::kPreviousDayButton);
    EXPECT_EQ(testsupport::ReadBytes(home / "data" / "202403.csv"),
              foreign + "\r\n" + quoted + "\r\n");
    // An edited row is written by the rules.
    EditCell(1, 3, "m");
    Press(mainwindow::MainWindow::kNextDayButton);
    EXPECT_EQ(testsupport::ReadBytes(home / "data" / "202403.csv"),
              foreign + "\r\n20240305," + food + ",,70,m\r\n");
}

// Captions such as 確認 stand alone: no program name is appended to any window's title.
TEST_F(MainFormTest, DialogCaptionsCarryNoProgramName) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(form->windowTitle(), "Vantrel");
}

// The calendar's month buttons wear the arrows of the day buttons, not their captions.
TEST_F(MainFormTest, CalendarMonthButtonsAreNotCaptionedAsDays) {
    ASSERT_TRUE(Start());
    // Each icon is drawn at 42 by 58 and converted to ARGB32 so that faces from different buttons
    // compare pixel for pixel; the top 36 rows hold the arrow and the bottom 22 the caption.
    auto face = [](QToolButton* button) {
        return button->icon()
            .pixmap(QSize(42, 58))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    QDialog* calendar = Dialog<QDialog>("calendarform", mainwindow::MainWindow::kCalendarButton);
    ASSERT_NE(calendar, nullptr);
    const QImage prevMonth =
        face(calendar->findChild<QToolButton*>(mainwindow::CalendarDialog::kPreviousMonth));
    const QImage nextMonth =
        face(calendar->findChild<QToolButton*>(mainwindow::CalendarDialog::kNextMonth));
    const QImage prevDay = face(Find<QToolButton>(mainwindow::MainWindow::kPreviousDayButton));
    const QImage nextDay = face(Find<QToolButton>(mainwindow::MainWindow::kNextDayButton));
    // Same arrow (the top of the face), another caption (the bottom).
    EXPECT_EQ(prevMonth.copy(0, 0, 42, 36), prevDay.copy(0, 0, 42, 36));
    EXPECT_EQ(nextMonth.copy(0, 0, 42, 36), nextDay.copy(0, 0, 42, 36));
    EXPECT_NE(prevMonth.copy(0, 36, 42, 22), prevDay.copy(0, 36, 42, 22));
    EXPECT_NE(nextMonth.copy(0, 36, 42, 22), nextDay.copy(0, 36, 42, 22));
}

}  // namespace

namespace {

// A line of megabytes (pasted by another tool) is shown cut, kept whole, and survives its
// editor: QLineEdit would cut it at 32767 characters.
TEST_F(MainFormTest, HugeCellIsShownCutAndKeptWhole) {
    std::filesystem::create_directories(home / "data");
    const std::string memo(200000, 'm');
    const std::string line = "20240305," + ledger::ToCp932("食費") + ",,100," + memo;
    testsupport::WriteBytes(home / "data" / "202403.csv", line + "\r\n");
    ASSERT_TRUE(Start());
    form->show();
    grid().viewport()->repaint();
    // The display role holds at most kDisplayLimit + 1 characters, while the editor still gets all
    // 200000.
    EXPECT_LE(model().data(model().index(0, 3), Qt::DisplayRole).toString().size(),
              mainwindow::DayModel::kDisplayLimit + 1);
    auto* editor = qobject_cast<QLineEdit*>(OpenEditor(0, 3));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().size(), static_cast<qsizetype>(memo.size()));
    editor->end(false);
    editor->insert(QStringLiteral("!"));
    // Committing the editor before the page change is what saves the appended "!" after the whole
    // memo.
    grid().FinishEditing();
    Press(mainwindow::MainWindow::kNextDayButton);
    EXPECT_EQ(testsupport::ReadBytes(home / "data" / "202403.csv"), line + "!\r\n");
}

}  // namespace
