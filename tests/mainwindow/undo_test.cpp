/*
 * Tests of the main window's undo and redo through the MainFormTest fixture. Rows are typed into
 * the grid, then taken back with Ctrl+Z, Ctrl+Shift+Z or the undo menu item, and the checks cover
 * the month file's text, the grid cells and the window-menu captions. The second and third tests
 * call Terminate and then Start again, so the undo list must outlive a restart. Answers to prompts
 * are queued before a trigger, and every prompt shown is recorded.
 */
#include "fixture.h"

#include <QMenu>

using testsupport::MainFormTest;
using Answer = platform::Prompts::Answer;

namespace {

// The caption the window menu shows for a command once it is opened.
QString MenuCaption(mainwindow::MainWindow& form, const char* objectName) {
    auto* menu = form.findChild<QMenu*>(QLatin1String(mainwindow::MainWindow::kWindowMenu));
    // Emits aboutToShow as opening the menu would, so the caption is read as the user would see
    // it.
    emit menu->aboutToShow();
    return form.findChild<QAction*>(QLatin1String(objectName))->text();
}

TEST_F(MainFormTest, CtrlZTakesBackAnOverwrittenRowAndCtrlShiftZMakesItAgain) {
    WriteMonth("202403", {"20240305,保険,\"生命保険 年払い\",120000,"});
    ASSERT_TRUE(Start());
    ShowActive();
    const std::string before = MonthText("202403");
    EXPECT_EQ(MenuCaption(*form, "undo1"), "元に戻す");
    // The overwrite of the report: another category and amount typed over the row.
    EditCell(0, 0, "交際費");
    EditCell(0, 2, "330");
    const std::string after = MonthText("202403");
    EXPECT_EQ(MenuCaption(*form, "undo1"), "元に戻す: 変更 3/5");

    // Two presses, one for each EditCell above, bring the file back to `before`; the redo below
    // likewise takes two.
    Key(&grid(), Qt::Key_Z, Qt::ControlModifier);
    Key(&grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MonthText("202403"), before);
    EXPECT_EQ(Cell(0, 0), "保険");
    EXPECT_EQ(Cell(0, 1), "生命保険 年払い");
    EXPECT_EQ(MenuCaption(*form, "redo1"), "やり直す: 変更 3/5");

    Key(&grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(&grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(MonthText("202403"), after);
    EXPECT_EQ(Cell(0, 2), "330");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainFormTest, UndoAfterARestartShowsTheDayOfTheChange) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "500");
    ASSERT_TRUE(form->ShowDay({2024, 3, 9}));
    form->Terminate();

    // The next morning: the list is still there, and undo takes the page to 3/5.
    ASSERT_TRUE(Start());
    // The caption names the day of the change, 3/5, not the page 3/9 shown before Terminate.
    EXPECT_EQ(MenuCaption(*form, "undo1"), "元に戻す: 入力 3/5");
    Trigger(mainwindow::MainWindow::kUndoItem);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 5}));
    EXPECT_EQ(MonthText("202403"), "");
    EXPECT_TRUE(model().IsRowEmpty(0));
}

TEST_F(MainFormTest, UndoOverADayChangedSinceAsksWhatDiffers) {
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "500");
    form->Terminate();
    // Changed behind the program's back (another tool, an older version).
    WriteMonth("202403", {"20240305,食費,,600,"});
    ASSERT_TRUE(Start());

    // With No, the prompt lists the lost and added lines and the file keeps the outside change;
    // with Yes below, the undo empties the month.
    prompts.answers = {Answer::No};
    Trigger(mainwindow::MainWindow::kUndoItem);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains("なくなった行: 食費,,500,"))
        << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(prompts.shown[0].text.contains("増えた行: 食費,,600,"));
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,600,\r\n");

    prompts.answers = {Answer::Yes};
    Trigger(mainwindow::MainWindow::kUndoItem);
    EXPECT_EQ(MonthText("202403"), "");
    EXPECT_TRUE(model().IsRowEmpty(0));
}

}  // namespace
