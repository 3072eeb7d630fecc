#include "csvexport/csvexport.h"
#include "csvexport/csvsavedialog.h"
#include "ledger/cp932.h"
#include "ledger/gridcellfile.h"
#include "mainwindow/fixture.h"
#include "support/categories.h"
#include "support/widgets.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using csvexport::ExportMode;
using testsupport::Child;
using testsupport::MainFormTest;

namespace {

// 謎 is not in the list.
ledger::CategoryList Categories() {
    return testsupport::FoodAndSalary();
}

std::string Export(const char* utf8Line, ExportMode mode) {
    const auto out = csvexport::ExportLines({ledger::ToCp932(utf8Line)}, Categories(), mode);
    return out.size() == 1 ? ledger::FromCp932(out[0]) : "?";
}

TEST(CsvExport, TheLayoutsLineByLine) {
    const struct {
        ExportMode mode;
        const char* stored;
        const char* written;
    } cases[] = {
        {ExportMode::ExpenseNegative, "20040305,食費,パン,300,", "20040305,食費,パン,-300"},
        {ExportMode::ExpenseNegative, "20040325,給料,,250000,", "20040325,給料,,250000,"},
        {ExportMode::IncomeNegative, "20040325,給料,,250000,", "20040325,給料,,-250000"},
        {ExportMode::IncomeNegative, "20040305,食費,パン,300,", "20040305,食費,パン,300,"},
        {ExportMode::ExpenseNegative, "20040306,謎,x,100,m", "20040306,謎,x,100,m"},
        {ExportMode::IncomeNegative, "20040306,謎,x,100,m", "20040306,謎,x,100,m"},
        {ExportMode::SplitColumns, "20040305,食費,パン,300,", "20040305,食費,パン,300,,"},
        {ExportMode::SplitColumns, "20040325,給料,,250000,", "20040325,給料,,,250000,"},
        {ExportMode::SplitColumns, "20040306,謎,x,100,m", "20040306,謎,x,,,100,m"},
        // Fields with blanks, commas or quotes are quoted in every line joined again.
        {ExportMode::ExpenseNegative, "20040305,食費,\"a b\",5,\"x,y\"",
         "20040305,食費,\"a b\",-5,\"x,y\""},
        {ExportMode::SplitColumns, "20040305,食費,\"say \"\"hi\"\"\",5",
         "20040305,食費,\"say \"\"hi\"\"\",5,,"},
        // Amounts are copied as text, whatever they hold.
        {ExportMode::ExpenseNegative, "20040305,食費,,-1.5,", "20040305,食費,,--1.5"},
        // Text a spreadsheet would run as a formula is written as text, in every layout;
        // numbers stay numbers.
        {ExportMode::IncomeNegative, "20040307,食費,\"=HYPERLINK(\"\"x\"\")\",100,@SUM(1)",
         "20040307,食費,\"'=HYPERLINK(\"\"x\"\")\",100,'@SUM(1)"},
        {ExportMode::SplitColumns, "20040305,食費,\"=cmd|'/c calc'!A0\",5,-x",
         "20040305,食費,\"'=cmd|'/c calc'!A0\",5,,'-x"},
        {ExportMode::ExpenseNegative, "20040305,食費,+1,=1+1,", "20040305,食費,'+1,'-'=1+1"},
        {ExportMode::ExpenseNegative, "20040325,給料,\"\tx\",-300,", "20040325,給料,\"'\tx\",-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.stored, c.mode), c.written) << c.stored;
}

// A book with a second account ends each line in its account's name, a transfer's two; the
// numbers the file keeps are not exported.
TEST(CsvExport, ABookWithAccountsNamesThem) {
    const ledger::AccountBook accounts = ledger::AccountBook::FromLines(
        {ledger::ToCp932("account,1,財布,cash"), ledger::ToCp932("account,2,銀行,bank")});
    const std::vector<std::string> lines = {ledger::ToCp932("20040305,食費,パン,300,"),
                                            ledger::ToCp932("20040305,食費,,200,,2"),
                                            ledger::ToCp932("20040306,振替,ATM,1000,,2,1")};
    auto exported = [&](ExportMode mode) {
        std::string text;
        for (const std::string& line : csvexport::ExportLines(lines, Categories(), mode, accounts))
            text += ledger::FromCp932(line) + "\n";
        return text;
    };
    EXPECT_EQ(exported(ExportMode::ExpenseNegative),
              "20040305,食費,パン,-300,,財布\n20040305,食費,,-200,,銀行\n"
              "20040306,振替,ATM,1000,,銀行→財布\n");
    EXPECT_EQ(exported(ExportMode::SplitColumns),
              "20040305,食費,パン,300,,,財布\n20040305,食費,,200,,,銀行\n"
              "20040306,振替,ATM,,,1000,,銀行→財布\n");
}

// By keyboard: the dialog opens on the checked layout and the arrows move the choice.
TEST_F(MainFormTest, CsvOptionsByKeyboard) {
    ASSERT_TRUE(Start());
    std::optional<csvexport::ExportMode> result;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* options = qobject_cast<csvexport::CsvSaveDialog*>(&dialog);
        if (!options)
            return int(QDialog::Rejected);
        options->show();
        options->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(options));
        EXPECT_EQ(QApplication::focusWidget(),
                  Child<QRadioButton>(options, csvexport::CsvSaveDialog::kSplitColumns));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_TRUE(
            Child<QRadioButton>(options, csvexport::CsvSaveDialog::kIncomeNegative)->isChecked());
        EXPECT_EQ(QApplication::focusWidget(),
                  Child<QRadioButton>(options, csvexport::CsvSaveDialog::kIncomeNegative));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return dialog.result();
    };
    csvexport::CsvSaveDialog options(prompts);
    result = options.Ask(QStringLiteral("3月分"));
    EXPECT_EQ(result, csvexport::ExportMode::IncomeNegative);
}

// The command: the page saved first, the closing-day span, the proposed name, the options
// kept, the file written whole in CP932 with CR LF; a cancel writes nothing; a file that
// cannot be written is reported with its path and reason and leaves nothing behind.
TEST_F(MainFormTest, CsvExportWritesTheAccountingMonth) {
    testsupport::WriteBytes(home / "ini.ini", "[setting]\r\nsime=25\r\n");
    WriteMonth("202402", {"20240225,食費,,1,", "20240226,食費,パン,300,"});
    WriteMonth("202403", {"20240302,給料,,250000,"});
    clock.Set({2024, 3, 5});
    ASSERT_TRUE(Start());
    EditCell(0, 0, "食費");
    EditCell(0, 2, "40");
    int answer = 3;
    QString prompt;
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto* options = qobject_cast<csvexport::CsvSaveDialog*>(&dialog);
        if (!options)
            return int(QDialog::Rejected);
        prompt = Child<QLabel>(options, csvexport::CsvSaveDialog::kPrompt)->text();
        if (answer == 1)
            Child<QRadioButton>(options, csvexport::CsvSaveDialog::kExpenseNegative)
                ->setChecked(true);
        if (answer < 0) {
            QTest::keyClick(Child<QRadioButton>(options, csvexport::CsvSaveDialog::kSplitColumns),
                            Qt::Key_Escape);
        } else {
            QTest::keyClick(Child<QRadioButton>(options, csvexport::CsvSaveDialog::kSplitColumns),
                            Qt::Key_Return);
        }
        return dialog.result();
    };
    const auto target = home / "out.csv";
    prompts.fileToSave = QString::fromStdString(target.string());
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    EXPECT_EQ(prompt, "3月分をcsvファイルに書き出します。");
    // Once written, the export says where the file went.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "CSV書き出し");
    EXPECT_EQ(prompts.shown[0].text, "次のファイルに書き出しました。\n" + prompts.fileToSave);
    EXPECT_TRUE(prompts.lastProposed.endsWith("/202403.csv")) << prompts.lastProposed.toStdString();
    EXPECT_EQ(prompts.lastFilter, "CSVファイル (*.csv)");
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(target)),
              "20240226,食費,パン,300,,\r\n20240302,給料,,,250000,\r\n20240305,食費,,40,,\r\n");

    answer = 1;  // the choice is kept for the next export
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    EXPECT_TRUE(Child<QRadioButton>(Find<csvexport::CsvSaveDialog>("saveform"),
                                    csvexport::CsvSaveDialog::kExpenseNegative)
                    ->isChecked());
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(target)),
              "20240226,食費,パン,-300\r\n20240302,給料,,250000,\r\n20240305,食費,,-40\r\n");

    std::filesystem::remove(target);
    answer = -1;  // Esc: nothing written
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    EXPECT_FALSE(std::filesystem::exists(target));

    // A folder that cannot be written: a message with the path, no file, no leftovers.
    answer = 3;
    prompts.fileToSave = QString::fromStdString((home / "missing" / "out.csv").string());
    Find<QAction>(mainwindow::MainWindow::kCsvItem)->trigger();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().caption, "error");
    EXPECT_TRUE(prompts.shown.back().text.contains("missing"))
        << prompts.shown.back().text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(home / "missing"));
}

}  // namespace
