/*
 * Checks the calendar pieces of the main window: how CalendarGrid paints one day cell, how
 * CalendarDialog's month buttons move the date, and how the main window runs the calendar and
 * closing-day dialogs. CellPainter exposes the protected paintCell so that a single cell can be
 * drawn into an image and its pixels inspected. The MainFormTest cases drive the real window
 * instead, answering each dialog through prompts.dialogHandler, then reading the page state, the
 * month files and ini.ini. The day painted red, the mark colour and the clamping of the day to a
 * shorter month are checked by pixel and by date.
 */
#include "fixture.h"
#include "support/widgets.h"

#include "closingday/closingdaydialog.h"
#include "mainwindow/calendardialog.h"

#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::Child;
using testsupport::Click;
using testsupport::MainFormTest;

namespace {

// Reaches the cell painter of the calendar grid.
class CellPainter : public mainwindow::CalendarGrid {
public:
    using CalendarGrid::CalendarGrid;
    // Draws one 40 by 30 cell on white, so any colour found afterwards comes from paintCell for
    // that date under the current page, selection and clock.
    QImage Cell(QDate date) const {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCell(&painter, image.rect(), date);
        return image;
    }
};

// Uses thresholds instead of one exact colour so antialiased text still counts: (230, 20, 20)
// passes, (230, 90, 20) does not. The scan stops at the first match.
bool HasPureRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    }
    return false;
}

// The fixed clock makes 5 Mar today while 20 Mar is selected: on the March page the 5th paints red
// and the 6th does not; once the page is April, the 5 Mar cell paints without red. Weeks start on
// Sunday.
TEST(Calendar, TodayIsRedOnlyInItsOwnMonth) {
    testsupport::FixedClock clock({2024, 3, 5});
    CellPainter cal(clock);
    cal.setSelectedDate(QDate(2024, 3, 20));
    cal.setCurrentPage(2024, 3);
    EXPECT_TRUE(HasPureRed(cal.Cell(QDate(2024, 3, 5))));
    EXPECT_FALSE(HasPureRed(cal.Cell(QDate(2024, 3, 6))));
    cal.setCurrentPage(2024, 4);
    EXPECT_FALSE(HasPureRed(cal.Cell(QDate(2024, 3, 5))));
    EXPECT_EQ(cal.firstDayOfWeek(), Qt::Sunday);
}

// The days with entries of the month shown carry a dot, today's too; the marks follow the
// month shown.
TEST(Calendar, DaysWithEntriesAreMarked) {
    testsupport::FixedClock clock({2024, 3, 5});
    CellPainter cal(clock);
    cal.setCurrentPage(2024, 3);
    std::vector<std::pair<int, int>> asked;
    // The callback answers by year and month; `asked` records each query so that the test can show
    // it is called once per page shown, not once per painted cell.
    cal.SetMarkedDays([&](int year, int month) {
        asked.emplace_back(year, month);
        return month == 3 ? std::vector<int>{5, 20} : std::vector<int>{1};
    });
    // Any pixel exactly equal to kMarkColor counts as the dot.
    const auto marked = [&](QDate date) {
        const QImage cell = cal.Cell(date);
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                if (cell.pixelColor(x, y) == mainwindow::CalendarGrid::kMarkColor)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(marked(QDate(2024, 3, 20)));
    EXPECT_TRUE(marked(QDate(2024, 3, 5)));
    EXPECT_TRUE(HasPureRed(cal.Cell(QDate(2024, 3, 5))));  // still today
    EXPECT_FALSE(marked(QDate(2024, 3, 21)));
    EXPECT_FALSE(marked(QDate(2024, 4, 1)));  // shown beside March: not its month
    cal.setCurrentPage(2024, 4);
    EXPECT_TRUE(marked(QDate(2024, 4, 1)));
    EXPECT_FALSE(marked(QDate(2024, 3, 20)));
    // Many cells were painted, yet only two queries were made, one for each page shown.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2024, 3}, {2024, 4}}));
}

// From 31 Mar the previous month clamps to 29 Feb (2024 is a leap year) and the next month to 30
// Apr, the title following with the weekday. Escape rejects the dialog and Return accepts it.
TEST(Calendar, MonthButtonsKeepOrClampTheDay) {
    testsupport::FixedClock clock({2024, 3, 5});
    mainwindow::CalendarDialog form(clock, skin::SkinImages::Builtin());
    form.SetDate({2024, 3, 31});
    EXPECT_EQ(Child<QLabel>(&form, mainwindow::CalendarDialog::kTitle)->text(), "2024年3月31日 日");
    Click(&form, mainwindow::CalendarDialog::kPreviousMonth);
    EXPECT_EQ(form.SelectedDate(), (ledger::Date{2024, 2, 29}));
    form.SetDate({2024, 3, 31});
    Click(&form, mainwindow::CalendarDialog::kNextMonth);
    EXPECT_EQ(form.SelectedDate(), (ledger::Date{2024, 4, 30}));
    EXPECT_EQ(Child<QLabel>(&form, mainwindow::CalendarDialog::kTitle)->text(), "2024年4月30日 火");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The row typed on 5 Mar is saved before the calendar opens, so the handler finds it in the file
// and in DaysWithEntries. Picking 20 Mar and accepting shows that page with its 70; a rejected
// dialog leaves 20 Mar in place even though 1 Jan was picked inside it.
TEST_F(MainFormTest, CalendarPicksTheDayOrKeepsIt) {
    WriteMonth("202403", {"20240320,食費,,70,"});
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "5");
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto& cal = dynamic_cast<mainwindow::CalendarDialog&>(dialog);
        // The day shown is selected, and the page was saved before the calendar opened.
        EXPECT_EQ(cal.SelectedDate(), (ledger::Date{2024, 3, 5}));
        EXPECT_EQ(MonthText("202403"), "20240320,食費,,70,\r\n20240305,食費,,5,\r\n");
        // The days with entries are marked, the one just saved included.
        EXPECT_EQ(form->state().book.store.DaysWithEntries(2024, 3), (std::vector<int>{5, 20}));
        QImage shot(Child<QCalendarWidget>(&cal, mainwindow::CalendarDialog::kCalendar)->size(),
                    QImage::Format_RGB32);
        Child<QCalendarWidget>(&cal, mainwindow::CalendarDialog::kCalendar)->render(&shot);
        // Counts every pixel in the mark colour across the rendered calendar; any count above zero
        // passes, not one dot per day.
        int dots = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                dots += shot.pixelColor(x, y) == mainwindow::CalendarGrid::kMarkColor ? 1 : 0;
        }
        EXPECT_GT(dots, 0);
        Child<QCalendarWidget>(&cal, "cal")->setSelectedDate(QDate(2024, 3, 20));
        return int(QDialog::Accepted);
    };
    Press(mainwindow::MainWindow::kCalendarButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 20}));
    EXPECT_EQ(Cell(0, 2), "70");

    prompts.dialogHandler = [](QDialog& dialog) {
        Child<QCalendarWidget>(&dialog, "cal")->setSelectedDate(QDate(2024, 1, 1));
        return int(QDialog::Rejected);  // Escape
    };
    Press(mainwindow::MainWindow::kCalendarButton);
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 20}));
}

// Pairs a text typed into the closing-day field with the outcome after 決定; result is only checked
// when no error is shown.
struct ClosingInput {
    const char* text;
    const char* message;  // nullptr: accepted
    int result;
};

// Prepare(0, true) opens in whole-month mode with the field disabled yet holding 25. The fifteenth
// group shows only while the closing-day option is on and the field reads exactly "15": " 15"
// hides it, as does going back to whole month. In the table, non-digits, full-width digits and
// empty text get the first message, whole numbers outside 1 to 28 the second, and accepted text
// sets the result to the day, " 15" included.
TEST_F(MainFormTest, ClosingDayDialog) {
    ASSERT_TRUE(Start());
    closingday::ClosingDayDialog& dialog =
        *Dialog<closingday::ClosingDayDialog>("simeform", mainwindow::MainWindow::kClosingDayItem);
    dialog.Prepare(0, true);
    EXPECT_TRUE(
        Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kWholeMonth)->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->text(), "25");
    EXPECT_FALSE(Child<QGroupBox>(&dialog, closingday::ClosingDayDialog::kFifteenthGroup)
                     ->isVisibleTo(&dialog));

    Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kClosingDayOn)->click();
    EXPECT_TRUE(Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->isEnabled());
    Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->setText("15");
    EXPECT_TRUE(Child<QGroupBox>(&dialog, closingday::ClosingDayDialog::kFifteenthGroup)
                    ->isVisibleTo(&dialog));
    Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->setText(" 15");
    EXPECT_FALSE(Child<QGroupBox>(&dialog, closingday::ClosingDayDialog::kFifteenthGroup)
                     ->isVisibleTo(&dialog));
    Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->setText("15");
    Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kWholeMonth)->click();
    EXPECT_FALSE(Child<QGroupBox>(&dialog, closingday::ClosingDayDialog::kFifteenthGroup)
                     ->isVisibleTo(&dialog));
    EXPECT_FALSE(Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->isEnabled());

    const ClosingInput inputs[] = {
        {"abc", "半角数字で1日から28日の間を指定してください", 0},
        {"１５", "半角数字で1日から28日の間を指定してください", 0},
        {"", "半角数字で1日から28日の間を指定してください", 0},
        {"0", "1日から28日の間を指定してください", 0},
        {"-3", "1日から28日の間を指定してください", 0},
        {"29", "1日から28日の間を指定してください", 0},
        {" 15", nullptr, 15},
        {"28", nullptr, 28},
    };
    Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kClosingDayOn)->click();
    for (const ClosingInput& input : inputs) {
        prompts.shown.clear();
        // Resetting the result before each try keeps an earlier accepted entry from making a
        // refused one look accepted.
        dialog.setResult(0);
        Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->setText(input.text);
        Click(&dialog, closingday::ClosingDayDialog::kDecideButton);
        if (input.message) {
            ASSERT_EQ(prompts.shown.size(), 1u) << input.text;
            EXPECT_EQ(prompts.shown[0].caption, "error");
            EXPECT_EQ(prompts.shown[0].text, input.message);
            EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(prompts.shown.empty()) << input.text;
            EXPECT_EQ(dialog.result(), input.result);
        }
    }
    // In whole-month mode 決定 gives result 0 even though the field still holds 28 from the last
    // entry.
    Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kWholeMonth)->click();
    Click(&dialog, closingday::ClosingDayDialog::kDecideButton);
    EXPECT_EQ(dialog.result(), 0);
}

// February has 100 on the 20th, March 10 on the 5th and 1000 on the 16th; with no closing day
// March spends 1,010. Closing on the 15th makes the span 16 Feb to 15 Mar, so 100 + 10 = 110. The
// setting reaches ini.ini as soon as the dialog is accepted, and a second, rejected dialog leaves
// day 15 in memory and, after close, on disk.
TEST_F(MainFormTest, ClosingDayChangeReloadsTheMonthBalance) {
    WriteMonth("202402", {"20240220,食費,,100,"});
    WriteMonth("202403", {"20240305,食費,,10,", "20240316,食費,,1000,"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥1,010");
    prompts.dialogHandler = [](QDialog& d) {
        auto& dialog = dynamic_cast<closingday::ClosingDayDialog&>(d);
        Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kClosingDayOn)->click();
        Child<QLineEdit>(&dialog, closingday::ClosingDayDialog::kClosingDay)->setText("15");
        Child<QRadioButton>(&dialog, closingday::ClosingDayDialog::kFifteenthThis)
            ->setChecked(true);
        Click(&dialog, closingday::ClosingDayDialog::kDecideButton);
        return dialog.QDialog::result();
    };
    Trigger(mainwindow::MainWindow::kClosingDayItem);
    EXPECT_EQ(form->state().book.settings.closing.day, 15);
    EXPECT_FALSE(form->state().book.settings.closing.fifteenthNamesFirst);
    // On the disk as the dialog is accepted, not only when the window closes (a crash).
    EXPECT_NE(testsupport::ReadBytes(home / "ini.ini").find("sime=15\r\nsime15before=0\r\n"),
              std::string::npos);
    EXPECT_EQ(LabelText("labelsub"), "今月の収支 ▲ ¥110");  // 16 Feb to 15 Mar
    // Closed without 決定: nothing changes.
    prompts.dialogHandler = [](QDialog&) { return int(QDialog::Rejected); };
    Trigger(mainwindow::MainWindow::kClosingDayItem);
    EXPECT_EQ(form->state().book.settings.closing.day, 15);
    form->close();
    EXPECT_NE(testsupport::ReadBytes(home / "ini.ini").find("sime=15\r\nsime15before=0\r\n"),
              std::string::npos);
}

}  // namespace
