#include "ledger/recurring.h"
#include "ledger/cp932.h"
#include "mainwindow/fixture.h"
#include "platform/datefield.h"
#include "recurring/dueentriesdialog.h"
#include "recurring/recurringwindow.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using ledger::ToCp932;
using testsupport::Child;
using testsupport::MainFormTest;
using Answer = platform::Prompts::Answer;

namespace {

// Today is 5 March 2024. Rent on the 1st, entered up to January: February's and March's are
// due; a template of a category no longer listed is shown, unchecked, and never written.
class RecurringWindowTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        testsupport::WriteBytes(home / "recurring.dat",
                                ToCp932("住居費,家賃,78000,,monthly:1,20240101,,,20240131\r\n"
                                        "# 手で書いたメモ\r\n"
                                        "ペット,えさ,800,,monthly:2,20240301\r\n"));
    }
    // Starts the window and lets its first events run: the question comes then.
    void StartAndSettle() {
        ASSERT_TRUE(Start());
        QApplication::processEvents();
    }
};

TEST_F(RecurringWindowTest, DueEntriesAreOfferedAtStartAndEnteredOnce) {
    QStringList rows;
    QString warning;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog);
        if (!ask)
            return int(QDialog::Rejected);
        auto* table = Child<QTableWidget>(ask, "duegrid");
        for (int r = 0; r < table->rowCount(); ++r) {
            rows << table->item(r, 0)->text() + " " + table->item(r, 1)->text() + " " +
                        table->item(r, 3)->text() +
                        (table->item(r, 0)->checkState() == Qt::Checked ? " ✓" : "");
        }
        warning = Child<QLabel>(ask, "duewarning")->text();
        Child<QPushButton>(ask, "enterButton")->click();
        return int(QDialog::Accepted);
    };
    StartAndSettle();
    EXPECT_EQ(rows, (QStringList{"2024/02/01 (木) 住居費 78,000 ✓",
                                 "2024/03/01 (金) 住居費 78,000 ✓", "2024/03/02 (土) ペット 800"}));
    EXPECT_TRUE(warning.contains("費目リストにない")) << warning.toStdString();
    EXPECT_EQ(MonthText("202402"), "20240201,住居費,家賃,78000,\r\n");
    EXPECT_EQ(MonthText("202403"), "20240301,住居費,家賃,78000,\r\n");
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(home / "recurring.dat")),
              "住居費,家賃,78000,,monthly:1,20240101,,,20240301\r\n"
              "# 手で書いたメモ\r\n"
              "ペット,えさ,800,,monthly:2,20240301\r\n");
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, "定期入力を2件入力しました。");

    // The next start asks about the unlisted one alone, and 今はしない changes nothing.
    rows.clear();
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog);
        if (!ask)
            return int(QDialog::Rejected);
        rows << QString::number(Child<QTableWidget>(ask, "duegrid")->rowCount());
        Child<QPushButton>(ask, "laterButton")->click();
        return int(QDialog::Accepted);
    };
    StartAndSettle();
    EXPECT_EQ(rows, QStringList{"1"});
    EXPECT_EQ(MonthText("202403"), "20240301,住居費,家賃,78000,\r\n");
}

// スキップ marks them done without writing; 今はしない is not asked again on a page change.
TEST_F(RecurringWindowTest, SkipMarksDoneAndPuttingOffHoldsForTheRun) {
    int asked = 0;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog);
        if (!ask)
            return int(QDialog::Rejected);
        ++asked;
        Child<QPushButton>(ask, "laterButton")->click();
        return int(QDialog::Accepted);
    };
    StartAndSettle();
    Trigger(mainwindow::MainWindow::kTodayItem);        // today
    Press(mainwindow::MainWindow::kPreviousDayButton);  // the day before
    EXPECT_EQ(asked, 1);

    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog);
        if (!ask)
            return int(QDialog::Rejected);
        Child<QPushButton>(ask, "skipButton")->click();
        return int(QDialog::Accepted);
    };
    StartAndSettle();
    EXPECT_FALSE(std::filesystem::exists(home / "data" / "202402.csv"));
    EXPECT_EQ(ledger::RecurringBook::Load(home / "recurring.dat").Template(0).enteredUpTo,
              (ledger::Date{2024, 3, 1}));
}

// The template window shown and active, a template added with Ctrl+N and made 通信費 携帯 as
// typed; null when `dialog` is another window or Ctrl+N added nothing.
recurring::RecurringWindow* NewPhoneTemplate(QDialog& dialog) {
    auto* editor = qobject_cast<recurring::RecurringWindow*>(&dialog);
    if (!editor)
        return nullptr;
    editor->show();
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    if (Child<QTableWidget>(editor, recurring::RecurringWindow::kList)->rowCount() != 1) {
        ADD_FAILURE() << "Ctrl+N added no template";
        return nullptr;
    }
    Child<QComboBox>(editor, recurring::RecurringWindow::kCategory)->setCurrentText("通信費");
    Child<QLineEdit>(editor, recurring::RecurringWindow::kDescription)->setText("携帯");
    emit Child<QLineEdit>(editor, recurring::RecurringWindow::kDescription)->textEdited("携帯");
    return editor;
}

// 定期入力 by keyboard: a template added with Ctrl+N, its fields filled, saved; being due
// today it is offered at once.
TEST_F(MainFormTest, TemplateMadeInTheWindowIsEnteredWhenDue) {
    ASSERT_TRUE(Start());
    QString next;
    int offered = 0;
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog)) {
            ++offered;
            QTest::keyClick(Child<QTableWidget>(ask, "duegrid"), Qt::Key_Return);  // 入力する
            return int(QDialog::Accepted);
        }
        recurring::RecurringWindow* editor = NewPhoneTemplate(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        Child<QLineEdit>(editor, recurring::RecurringWindow::kAmount)->setText("4,980");
        emit Child<QLineEdit>(editor, recurring::RecurringWindow::kAmount)->textEdited("4,980");
        Child<QComboBox>(editor, recurring::RecurringWindow::kRule)
            ->setCurrentIndex(0);  // every month on day N
        Child<QSpinBox>(editor, recurring::RecurringWindow::kNumber)->setValue(5);
        next = Child<QTableWidget>(editor, recurring::RecurringWindow::kList)->item(0, 4)->text();
        Child<QPushButton>(editor, recurring::RecurringWindow::kSaveButton)->click();
        return int(QDialog::Accepted);
    };
    Trigger(mainwindow::MainWindow::kRecurringItem);
    EXPECT_EQ(next, "2024/03/05 (火)");
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(home / "recurring.dat")),
              "通信費,携帯,4980,,monthly:5,20240305,,,20240305\r\n");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(MonthText("202403"), "20240305,通信費,携帯,4980,\r\n");
    EXPECT_EQ(Cell(0, 1), "携帯");  // on the page at once
}

// A date typed into 開始日 replaces the date as a whole; what is no date is refused with a
// reason. A first date in the past asks whether the occurrences since then are offered, and
// 「はい」 offers them with today's.
TEST_F(MainFormTest, TypedPastFirstDateOffersTheOccurrencesSinceThen) {
    ASSERT_TRUE(Start());
    QStringList offered;
    QStringList firstDates;
    QString refusal;
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (auto* ask = qobject_cast<recurring::DueEntriesDialog*>(&dialog)) {
            auto* table = Child<QTableWidget>(ask, "duegrid");
            for (int r = 0; r < table->rowCount(); ++r)
                offered << table->item(r, 0)->text();
            QTest::keyClick(table, Qt::Key_Return);  // 入力する
            return int(QDialog::Accepted);
        }
        recurring::RecurringWindow* editor = NewPhoneTemplate(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        Child<QComboBox>(editor, recurring::RecurringWindow::kRule)
            ->setCurrentIndex(0);  // every month on day N
        Child<QSpinBox>(editor, recurring::RecurringWindow::kNumber)->setValue(5);
        auto* first = Child<platform::DateField>(editor, recurring::RecurringWindow::kFirst);
        auto* after = Child<QComboBox>(editor, recurring::RecurringWindow::kShift);
        for (const char* typed : {"2024/13/40", "２０２４／１／５"}) {
            first->editor().setFocus(Qt::TabFocusReason);
            QApplication::processEvents();  // the date is selected on entry
            const QString text = QString::fromUtf8(typed);
            if (text.front().unicode() < 0x80) {
                QTest::keyClicks(&first->editor(), text);
            } else {  // full-width, as the input method commits it
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(&first->editor(), &commit);
            }
            after->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            firstDates << first->date().toString("yyyy/MM/dd");
            if (refusal.isEmpty())
                refusal = Child<QLabel>(editor, recurring::RecurringWindow::kNote)->text();
        }
        prompts.answers = {Answer::Yes};
        Child<QPushButton>(editor, recurring::RecurringWindow::kSaveButton)->click();
        return int(QDialog::Accepted);
    };
    Trigger(mainwindow::MainWindow::kRecurringItem);
    EXPECT_EQ(firstDates, (QStringList{"2024/03/05", "2024/01/05"}));
    EXPECT_TRUE(refusal.contains("2024/13/40")) << refusal.toStdString();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(prompts.shown[0].text.contains("2回分（2024/01/05 (金)～2024/02/05 (月)）"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(offered, (QStringList{"2024/01/05 (金)", "2024/02/05 (月)", "2024/03/05 (火)"}));
    EXPECT_EQ(MonthText("202401"), "20240105,通信費,携帯,0,\r\n");
    EXPECT_EQ(MonthText("202402"), "20240205,通信費,携帯,0,\r\n");
}

}  // namespace
