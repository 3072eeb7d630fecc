#include "accounts/accountbalanceswindow.h"
#include "accounts/accounteditor.h"
#include "accounts/accounttable.h"
#include "accounts/cardbillsdialog.h"
#include "ledger/cp932.h"
#include "mainwindow/daymodel.h"
#include "mainwindow/fixture.h"
#include "platform/gridview.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using ledger::ToCp932;
using mainwindow::DayModel;
using mainwindow::MainWindow;
using testsupport::Child;
using testsupport::MainFormTest;
using Answer = platform::Prompts::Answer;

namespace {

// A wallet, a bank account from 1 March with 100,000, and a card.
const char* const kAccounts =
    "account,1,財布,cash,5000,,open,0,27,1,0,\r\n"
    "account,2,銀行,bank,100000,20240301,open,0,27,1,0,\r\n"
    "account,3,カード,card,0,,open,15,10,1,2,\r\n";

class AccountsTest : public MainFormTest {
protected:
    void WriteAccounts(const char* utf8 = kAccounts) {
        testsupport::WriteBytes(home / "accounts.dat", ToCp932(utf8));
    }
};

// A book without accounts.dat looks exactly as before: four columns, no balances.
TEST_F(AccountsTest, ABookWithOneAccountLooksAsBefore) {
    WriteMonth("202403", {"20240305,食費,,500,"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(model().columnCount(), DayModel::kColumns);
    EXPECT_FALSE(Find<QLabel>("labelaccounts")->isVisibleTo(form.get()));
    EditCell(0, DayModel::kAmount, "700");
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,700,\r\n");
}

// With a second account: the 口座 column, a new row in the account of the row above, a
// transfer written with both accounts and counted in no total, and the balances under the
// grid following every edit.
TEST_F(AccountsTest, TheDayPageKeepsEachRowsAccount) {
    WriteAccounts();
    WriteMonth("202403", {"20240305,食費,,500,,2", "20240229,給料,,1000,,2"});
    ASSERT_TRUE(Start());
    ASSERT_EQ(model().columnCount(), DayModel::kColumns + 1);
    EXPECT_EQ(model().headerData(DayModel::kAccount, Qt::Horizontal, Qt::DisplayRole).toString(),
              "口座");
    EXPECT_EQ(Cell(0, DayModel::kAccount), "銀行");
    // The bank opened on 1 March: February's salary is before it.
    EXPECT_EQ(LabelText("labelaccounts"), "財布 ¥5,000　銀行 ¥99,500　カード ¥0");

    model().AppendEmptyRow();
    EditCell(1, DayModel::kCategory, "食費");
    EditCell(1, DayModel::kAmount, "300");
    EXPECT_EQ(Cell(1, DayModel::kAccount), "銀行");
    EditCell(1, DayModel::kAccount, "カード");

    model().AppendEmptyRow();
    EditCell(2, DayModel::kCategory, "振替");
    EditCell(2, DayModel::kAmount, "20000");
    EditCell(2, DayModel::kAccount, "銀行→財布");
    EXPECT_EQ(MonthText("202403"),
              "20240229,給料,,1000,,2\r\n"
              "20240305,食費,,500,,2\r\n"
              "20240305,食費,,300,,3\r\n"
              "20240305,振替,,20000,,2,1\r\n");
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ▲ ¥800");
    EXPECT_EQ(LabelText("labelaccounts"), "財布 ¥25,000　銀行 ¥79,500　カード ▲ ¥300");

    // A name the book does not have is refused; a row stops being a transfer and keeps the
    // account it leaves.
    EXPECT_FALSE(model().setData(model().index(2, DayModel::kAccount), "銀行→銀行"));
    EditCell(2, DayModel::kCategory, "食費");
    EXPECT_EQ(Cell(2, DayModel::kAccount), "銀行");
    EXPECT_EQ(MonthText("202403").substr(MonthText("202403").rfind("20240305")),
              "20240305,食費,,20000,,2\r\n");
}

// 口座設定: 口座追加 adds an account whose name is typed at once; the saved file names both,
// and the page gains its 口座 column.
TEST_F(AccountsTest, TheEditorAddsAnAccount) {
    WriteMonth("202403", {"20240305,食費,,500,"});
    ASSERT_TRUE(Start());
    ShowActive();
    std::vector<QString> seen;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* editor = qobject_cast<accounts::AccountEditor*>(&dialog);
        if (!editor)
            return int(QDialog::Rejected);
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* grid = Child<platform::GridView>(editor, accounts::AccountEditor::kGrid);
        seen.push_back(grid->model()->index(0, accounts::kName).data().toString());
        // 口座追加 (its key, Ctrl+N, is the real program's to test: the test's windows are not
        // given the keyboard's shortcuts)
        testsupport::Click(editor, accounts::AccountEditor::kAddButton);

        auto* name = qobject_cast<QLineEdit*>(grid->OpenEditor());
        EXPECT_NE(name, nullptr);
        if (name == nullptr)
            return int(QDialog::Rejected);
        name->setText(QStringLiteral("振替"));  // refused: the transfers' word
        QTest::keyClick(name, Qt::Key_Return);
        QApplication::processEvents();  // the refused cell opens again
        seen.push_back(Child<QLabel>(editor, accounts::AccountEditor::kNote)->text());
        name = qobject_cast<QLineEdit*>(grid->OpenEditor());
        EXPECT_NE(name, nullptr);
        if (name == nullptr)
            return int(QDialog::Rejected);
        name->setText(QStringLiteral("ゆうちょ"));
        QTest::keyClick(name, Qt::Key_Return);
        QApplication::processEvents();
        // 開始残高 of the new account, typed as amounts are.
        grid->setCurrentIndex(grid->model()->index(1, accounts::kOpening));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* opening = qobject_cast<QLineEdit*>(grid->OpenEditor());
        opening->setText(QStringLiteral("１２，０００"));
        QTest::keyClick(opening, Qt::Key_Return);
        QApplication::processEvents();
        testsupport::Click(editor, accounts::AccountEditor::kSaveButton);
        return int(editor->result());
    };
    Trigger(MainWindow::kAccountsItem);
    EXPECT_EQ(seen, (std::vector<QString>{"財布", "「振替」は口座の名前にできません。"}));
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(home / "accounts.dat")),
              "account,1,財布,cash,0,,open,0,27,1,0,\r\n"
              "account,2,ゆうちょ,bank,12000,,open,0,27,1,0,\r\n");
    EXPECT_EQ(model().columnCount(), DayModel::kColumns + 1);
    EXPECT_EQ(Cell(0, DayModel::kAccount), "財布");
    // The month file is as it was: the first account writes no field.
    EXPECT_EQ(MonthText("202403"), "20240305,食費,,500,\r\n");
}

// 口座残高: the balances at the page's date with 合計, the counted wallet's difference booked
// as 使途不明金 (added to the list), and Enter on a register line showing its day.
TEST_F(AccountsTest, BalancesReconcileAndOpenTheRegister) {
    WriteAccounts();
    WriteMonth("202403",
               {"20240302,食費,,1200,", "20240305,振替,ATM,20000,,2,1", "20240304,食費,,3000,,3"});
    ASSERT_TRUE(Start());
    ShowActive();
    std::vector<QString> seen;
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (auto* reg = qobject_cast<accounts::AccountRegisterDialog*>(&dialog)) {
            auto* table = Child<QTableWidget>(reg, accounts::AccountRegisterDialog::kTable);
            seen.push_back(Child<QLabel>(reg, accounts::AccountRegisterDialog::kTitle)->text());
            seen.push_back(table->item(0, 1)->text() + " " + table->item(0, 5)->text());
            table->setCurrentCell(0, 0);
            QTest::keyClick(table, Qt::Key_Return);
            return int(reg->result());
        }
        auto* window = qobject_cast<accounts::AccountBalancesWindow*>(&dialog);
        if (!window)
            return int(QDialog::Rejected);
        auto* table = Child<QTableWidget>(window, accounts::AccountBalancesWindow::kTable);
        for (int row = 0; row < table->rowCount(); ++row)
            seen.push_back(table->item(row, 0)->text() + " " + table->item(row, 2)->text());
        // The wallet counted: 23,500 where the book says 23,800.
        table->setCurrentCell(0, 0);
        auto* real = Child<QLineEdit>(window, accounts::AccountBalancesWindow::kRealBalance);
        real->setText(QStringLiteral("23,500"));
        prompts.answers = {Answer::Yes};
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        real->setFocus();
        QTest::keyClick(real, Qt::Key_Return);
        seen.push_back(prompts.shown.back().text);
        seen.push_back(table->item(0, 2)->text() + " " + table->item(0, 5)->text());
        // The bank's register; Enter on its line closes both windows.
        table->setCurrentCell(1, 0);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        return int(window->result());
    };
    Trigger(MainWindow::kBalancesItem);
    const QString question = QStringLiteral(
        "財布 の帳簿の残高は ¥23,800、実際の残高との差額は ▲ ¥300 です。\n\n"
        "差額を「使途不明金」として 2024/3/5 に記帳しますか？");
    EXPECT_EQ(seen, (std::vector<QString>{"財布 ¥23,800", "銀行 ¥80,000", "カード ▲ ¥3,000",
                                          "合計 ¥100,800", question, "¥23,500 2024/3/5",
                                          "銀行　2024/1/1〜2024/3/31　繰越 ¥100,000",
                                          "振替→財布 ¥80,000"}));
    EXPECT_EQ(MonthText("202403"),
              "20240302,食費,,1200,\r\n"
              "20240304,食費,,3000,,3\r\n"
              "20240305,振替,ATM,20000,,2,1\r\n"
              "20240305,使途不明金,残高確認,300,\r\n");
    EXPECT_NE(ledger::FromCp932(testsupport::ReadBytes(home / "setting.dat")).find("使途不明金"),
              std::string::npos);
    EXPECT_NE(ledger::FromCp932(testsupport::ReadBytes(home / "accounts.dat"))
                  .find("account,1,財布,cash,5000,,open,0,27,1,0,20240305"),
              std::string::npos);
    // The page shows the transfer's day with its row current.
    EXPECT_EQ(form->state().pageDate, (ledger::Date{2024, 3, 5}));
    EXPECT_EQ(grid().currentIndex().row(), 0);
    EXPECT_EQ(LabelText("labelaccounts"), "財布 ¥23,500　銀行 ¥80,000　カード ▲ ¥3,000");
}

// A card's bill due by today is proposed at start: booked as a transfer from the paying
// account on its due day, recorded, and not proposed again; a bill not yet due waits.
TEST_F(AccountsTest, ADueCardBillIsProposedOnceAtStart) {
    WriteAccounts(
        "account,1,財布,cash,0,,open,0,27,1,0,\r\n"
        "account,2,銀行,bank,100000,,open,0,27,1,0,\r\n"
        "account,3,カード,card,0,,open,15,10,1,2,\r\n");
    // The statement closing on 15 January (paid 10 February) and the one closing on 15
    // February (paid 10 March, after today, 5 March).
    WriteMonth("202401", {"20240110,食費,,1000,,3", "20240112,食費,,-200,,3"});
    WriteMonth("202402", {"20240201,食費,,5000,,3"});
    std::vector<QString> seen;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* bills = qobject_cast<accounts::CardBillsDialog*>(&dialog);
        if (!bills)
            return int(QDialog::Rejected);
        auto* table = Child<QTableWidget>(bills, accounts::CardBillsDialog::kTable);
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(row, c)->text();
            seen.push_back(cells.join(' '));
        }
        testsupport::Click(bills, accounts::CardBillsDialog::kBookButton);
        return int(bills->result());
    };
    ASSERT_TRUE(Start());
    QApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<QString>{"カード 2024/1/15 2024/2/10 800 銀行"}));
    EXPECT_EQ(MonthText("202402"),
              "20240201,食費,,5000,,3\r\n20240210,振替,カード請求,800,,2,3\r\n");
    EXPECT_NE(ledger::FromCp932(testsupport::ReadBytes(home / "accounts.dat"))
                  .find("bill,3,20240115,paid"),
              std::string::npos);
    EXPECT_EQ(LabelText("labelaccounts"), "財布 ¥0　銀行 ¥99,200　カード ▲ ¥5,000");

    seen.clear();
    form.reset();
    ASSERT_TRUE(Start());
    QApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
