/*
 * Drives the expense graph and month graph windows through the main window fixture. Each test
 * writes a month file, starts the main form and installs a dialogHandler that receives every
 * dialog the main window runs. The handler finds the window's children by their object-name
 * constants, reads or clicks them, and stores what it sees in locals captured by reference. Those
 * locals are checked after the click or trigger returns, so the tests depend on the handler
 * running before that call comes back. The month graph test also keeps the window pointer and
 * reads it after the dialog has closed.
 */
#include "expensegraph/expensegraphwindow.h"
#include "mainwindow/fixture.h"
#include "support/widgets.h"
#include "yeargraph/monthgraphwindow.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

using testsupport::Child;
using testsupport::Click;
using testsupport::MainFormTest;

namespace {

// By keyboard: Left/PageUp and Right/PageDown step the month, Up and Down scroll the table,
// which starts at its top for every month; no category name is cut off unseen.
TEST_F(MainFormTest, ExpenseGraphByKeyboard) {
    // Two expense rows whose category names are long, so that the column-width check below has
    // both of them to measure.
    WriteMonth("202403", {"20240301,水道光熱費,,8000,", "20240302,趣味・娯楽,,500,"});
    ASSERT_TRUE(Start());
    std::vector<QString> titles;
    std::vector<int> scrolled;
    // Any other dialog is rejected at once, so only the expense graph window is driven here.
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* window = qobject_cast<expensegraph::ExpenseGraphWindow*>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        // The window is shown and made active before any key is sent; QApplication::focusWidget is
        // null unless a window of the application is active.
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // With nothing focused, the keys go to the window itself.
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        const QFontMetrics metrics(
            Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)->font());
        for (int r = 0;
             r < Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)->rowCount();
             ++r) {
            const QTableWidgetItem* name =
                Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)->item(r, 0);
            // Every name cell has its full text as its tooltip.
            EXPECT_EQ(name->toolTip(), name->text());
            if (name->text() == "水道光熱費" || name->text() == "趣味・娯楽") {
                // The name column must be at least as wide as the name's advance in the table's
                // font plus the 26 pixels the test adds, so neither long name is cut off.
                EXPECT_LE(metrics.horizontalAdvance(name->text()) + 18 + 8,
                          Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                              ->columnWidth(0))
                    << name->text().toStdString();
            }
        }
        QScrollBar* bar = Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                              ->verticalScrollBar();
        // Two Down presses leave the scroll bar at 2 and one Up brings it back to 1; these are the
        // first two recorded values.
        QTest::keyClick(keys, Qt::Key_Down);
        QTest::keyClick(keys, Qt::Key_Down);
        scrolled.push_back(bar->value());
        QTest::keyClick(keys, Qt::Key_Up);
        scrolled.push_back(bar->value());
        // Right moves to April and Left back to March, then PageUp to February and PageDown back
        // to March. After each step the title and scroll value are recorded, and every scroll
        // value must be 0 because each month starts at the top.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_PageDown}) {
            QTest::keyClick(keys, key);
            titles.push_back(
                Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTitle)->text());
            scrolled.push_back(bar->value());
        }
        // Escape must hide the window before the handler reports Accepted.
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        return int(QDialog::Accepted);
    };
    Find<QToolButton>(mainwindow::MainWindow::kGraphButton)->click();
    // Two, one, then 0 after each of the four month steps.
    EXPECT_EQ(scrolled, (std::vector<int>{2, 1, 0, 0, 0, 0}));
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_TRUE(titles[0].contains("2024年4月1日")) << titles[0].toStdString();
    EXPECT_TRUE(titles[1].contains("2024年3月1日")) << titles[1].toStdString();
    EXPECT_TRUE(titles[2].contains("2024年2月1日")) << titles[2].toStdString();
    EXPECT_TRUE(titles[3].contains("2024年3月1日")) << titles[3].toStdString();
}

// Opening the expense graph first saves the page, so what is on the screen is counted; the
// table lists the largest first with the colours of the pie, and the labels follow.
TEST_F(MainFormTest, ExpenseGraphCountsThePageAndFillsTheTable) {
    WriteMonth("202403",
               {"20240301,住居費,,80000,", "20240302,給料,,250000,", "20240304,食費,,1000.5,"});
    ASSERT_TRUE(Start());
    // Row 0 of the page gets 食費 and 2000 in the amount column; the graph must count this row
    // although it has not been saved yet.
    EditCell(0, 0, "食費");
    EditCell(0, 2, "2000");  // on the page, not yet in the file
    expensegraph::ExpenseGraphWindow* window = nullptr;
    QStringList rows;
    QString expense, income, balance, captionIncome, title;
    std::vector<QString> stepped;
    prompts.dialogHandler = [&](QDialog& dialog) {
        window = qobject_cast<expensegraph::ExpenseGraphWindow*>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        for (int r = 0;
             r < Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)->rowCount();
             ++r) {
            rows << Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                            ->item(r, 0)
                            ->text() +
                        "|" +
                        Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                            ->item(r, 1)
                            ->text() +
                        "|" +
                        Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                            ->item(r, 2)
                            ->text();
        }
        EXPECT_EQ(Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                      ->item(0, 0)
                      ->background()
                      .color(),
                  form->state().chartColors[0]);
        EXPECT_EQ(Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                      ->item(1, 0)
                      ->background()
                      .color(),
                  form->state().chartColors[1]);
        expense = Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTotalExpense)->text();
        income = Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTotalIncome)->text();
        balance = Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kBalance)->text();
        captionIncome =
            Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kIncomeCaption)->text();
        title = Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTitle)->text();
        // Clicks go through the window's own buttons, found by name like the labels.
        Click(window, expensegraph::ExpenseGraphWindow::kNextMonth);  // 翌月: nothing there
        stepped.push_back(
            Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTotalExpense)->text());
        stepped.push_back(Child<QTableWidget>(window, expensegraph::ExpenseGraphWindow::kTable)
                              ->item(0, 1)
                              ->text());
        Click(window, expensegraph::ExpenseGraphWindow::kPreviousMonth);
        Click(window, expensegraph::ExpenseGraphWindow::kPreviousMonth);  // 前月 twice: February
        stepped.push_back(Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kTitle)->text());
        return int(QDialog::Accepted);
    };
    Find<QToolButton>(mainwindow::MainWindow::kGraphButton)->click();
    ASSERT_NE(window, nullptr);
    // Opening the graph saved the page: the typed row is now in the file as the 5th.
    EXPECT_EQ(MonthText("202403"),
              "20240301,住居費,,80000,\r\n20240302,給料,,250000,\r\n20240304,食費,,1000.5,\r\n"
              "20240305,食費,,2000,\r\n");
    // The table lists every category, including those with no expense, so the month's three
    // categories are not the row count.
    ASSERT_EQ(rows.size(), 10);  // the shipped list: ten expense categories and 給料
    // 80000 of the 83000.5 total is 96.39%, shown as 96.4%; 3000.5 of it is 3.62%, shown as 3.6%.
    EXPECT_EQ(rows[0], "住居費|96.4%|¥80,000");
    EXPECT_EQ(rows[1], "食費|3.6%|¥3,001");  // 3000.5 in the table's whole units
    EXPECT_TRUE(rows[2].endsWith("|0.0%|¥0")) << rows[2].toStdString();
    // 80000 + 1000.5 + 2000 = 83000.5, shown with its half yen.
    EXPECT_EQ(expense, "¥83,000.5");
    EXPECT_EQ(income, "¥250,000");
    // 250000 − 83000.5 = 166999.5.
    EXPECT_EQ(balance, "¥166,999.5");
    EXPECT_EQ(captionIncome, "3月度総収入：");
    EXPECT_EQ(title, "1ヶ月の支出グラフ   2024年3月1日～2024年3月31日");
    EXPECT_EQ(stepped[0], "¥0");
    EXPECT_EQ(stepped[1], "");  // no expense: no percentages
    // Two steps back from April land on February, whose title ends at the 29th in 2024.
    EXPECT_EQ(stepped[2], "1ヶ月の支出グラフ   2024年2月1日～2024年2月29日");
    // The summary stays with the main window.
    EXPECT_EQ(form->findChild<expensegraph::ExpenseGraphWindow*>("graphform")->summary().first,
              (ledger::Date{2024, 2, 1}));
}

// 1000 of income less 1500 of expense gives −500. The balance is shown with the ▲ mark and a space
// before the yen sign, not with a minus. The graph is opened here through the kGraphKey action
// instead of the button.
TEST_F(MainFormTest, ExpenseGraphBalanceBelowZeroKeepsItsMinusAfterTheSign) {
    WriteMonth("202403", {"20240301,食費,,1500,", "20240302,給料,,1000,"});
    ASSERT_TRUE(Start());
    QString balance;
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (auto* window = qobject_cast<expensegraph::ExpenseGraphWindow*>(&dialog))
            balance = Child<QLabel>(window, expensegraph::ExpenseGraphWindow::kBalance)->text();
        return int(QDialog::Accepted);
    };
    Find<QAction>(mainwindow::MainWindow::kGraphKey)->trigger();
    EXPECT_EQ(balance, "▲ ¥500");
}

// The month graph: the page's year, a scale from the table, the series kept between showings
// and a scale of 0 refused with the last chart left as it was.
TEST_F(MainFormTest, MonthGraphKeepsItsSeriesAndRefusesAScaleOfZero) {
    WriteMonth("202403", {"20240301,食費,,12000,", "20240302,給料,,250000,"});
    ASSERT_TRUE(Start());
    yeargraph::MonthGraphWindow* window = nullptr;
    // Holds the scale spin box value as the first showing finds it.
    int scale = 0;
    std::function<void(yeargraph::MonthGraphWindow&)> step;
    prompts.dialogHandler = [&](QDialog& dialog) {
        window = qobject_cast<yeargraph::MonthGraphWindow*>(&dialog);
        if (window && step)
            step(*window);
        return int(QDialog::Accepted);
    };
    // First showing: 13 series entries with 総支出 first and 食費 at index 2; the scale is read, then
    // the series is switched to index 1.
    step = [&](yeargraph::MonthGraphWindow& w) {
        EXPECT_EQ(Child<QComboBox>(&w, yeargraph::MonthGraphWindow::kSeries)->count(), 13);
        EXPECT_EQ(Child<QComboBox>(&w, yeargraph::MonthGraphWindow::kSeries)->itemText(0),
                  "総支出");
        EXPECT_EQ(Child<QComboBox>(&w, yeargraph::MonthGraphWindow::kSeries)->itemText(2), "食費");
        scale = Child<QSpinBox>(&w, yeargraph::MonthGraphWindow::kScale)->value();
        Child<QComboBox>(&w, yeargraph::MonthGraphWindow::kSeries)->setCurrentIndex(1);  // 総収入
    };
    Find<QAction>(mainwindow::MainWindow::kYearGraphItem)->trigger();
    ASSERT_NE(window, nullptr);
    // The scale the window chose from the table for the default series.
    EXPECT_EQ(scale, 50000);
    EXPECT_EQ(window->selectedSeries(), 1);
    // Selecting the income series gave a new scale, read from the window after the dialog has
    // returned.
    EXPECT_EQ(Child<QSpinBox>(window, yeargraph::MonthGraphWindow::kScale)->value(), 500000);

    // Second showing: the series chosen last time is still selected.
    step = [&](yeargraph::MonthGraphWindow& w) {
        EXPECT_EQ(Child<QComboBox>(&w, yeargraph::MonthGraphWindow::kSeries)->currentIndex(),
                  1);  // kept
        const QImage before = w.ChartImage();
        // A scale of 0 is refused and the chart stays pixel for pixel as it was. A scale of
        // 1000000 is drawn and changes the image.
        Child<QSpinBox>(&w, yeargraph::MonthGraphWindow::kScale)->setValue(0);
        Click(&w, yeargraph::MonthGraphWindow::kDrawButton);
        EXPECT_EQ(w.ChartImage(), before);
        Child<QSpinBox>(&w, yeargraph::MonthGraphWindow::kScale)->setValue(1000000);
        Click(&w, yeargraph::MonthGraphWindow::kDrawButton);
        EXPECT_NE(w.ChartImage(), before);
    };
    // Clearing the shown list first means only the messages of this second showing are counted.
    // Exactly one is expected, the "error" raised for the scale of 0.
    prompts.shown.clear();
    Find<QAction>(mainwindow::MainWindow::kYearGraphItem)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "error");
}

}  // namespace
