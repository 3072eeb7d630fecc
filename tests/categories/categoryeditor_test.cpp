/*
 * Drives the category editor dialog through its model, its widgets and the fixture's prompts.
 * HimokuFormTest starts the main window, opens the editor with its button and keeps the dialog and
 * its CategoryModel; Rename and PressOn then edit or target rows by index. Answers for
 * confirmation boxes are queued in prompts before each click, and prompts.shown records every box
 * that appeared. The tests check the model, setting.dat, budget.dat, ini.ini and the main window's
 * state. They cover fixed rows, duplicate names, deletion, saving, colours, extra icons, and
 * budgets that follow renamed categories.
 */
#include "mainwindow/fixture.h"
#include "support/widgets.h"

#include "categories/categoryeditor.h"
#include "ledger/categorylist.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTest>

using testsupport::Child;
using testsupport::Click;
using testsupport::MainFormTest;
using Answer = platform::Prompts::Answer;

namespace {

// Each test starts with the editor already filled. table points into that editor, so both pointers
// must be fetched again whenever the main window is restarted.
class HimokuFormTest : public MainFormTest {
protected:
    categories::CategoryEditor* editor = nullptr;
    categories::CategoryModel* table = nullptr;

    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(Start());
        // The editor is fetched as "himokuform" together with the button that opens it. FormShow
        // must succeed before the model holds any rows.
        editor = Dialog<categories::CategoryEditor>("himokuform",
                                                    mainwindow::MainWindow::kCategoriesButton);
        ASSERT_TRUE(editor->FormShow());
        table = &editor->model();
    }
    // Column 1 is the name column. The return value is the editor's verdict, and a refused name
    // leaves the cell as it was.
    bool Rename(int row, const QString& name) {
        return editor->AcceptEdit(table->index(row, 1), name);
    }
    // Presses the centre of the row's name cell so that the icon actions that follow act on that
    // row. The row must be inside the viewport, which is why the icon test enlarges the dialog
    // first.
    void PressOn(int row) {
        QRect cell = Child<platform::GridView>(editor, categories::CategoryEditor::kTable)
                         ->visualRect(table->index(row, 1));
        QTest::mousePress(
            Child<platform::GridView>(editor, categories::CategoryEditor::kTable)->viewport(),
            Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(HimokuFormTest, ShowsTheFileWithTheFixedRowsLocked) {
    EXPECT_EQ(editor->windowTitle(), "費目設定");
    // Eleven shipped rows, 0 to 10; row 10 is 給料.
    ASSERT_EQ(table->rowCount(), 11);
    EXPECT_EQ(table->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "支出/収入");
    // Header 19 reading 摘要18 puts the preset columns at 2 to 19, holding 摘要1 to 摘要18.
    EXPECT_EQ(table->headerData(19, Qt::Horizontal, Qt::DisplayRole).toString(), "摘要18");
    EXPECT_EQ(table->Text(0, 1), "食費");
    // A shipped row keeps its kind and name locked but its presets editable; a row added at 11 can
    // be edited throughout.
    EXPECT_FALSE(table->flags(table->index(10, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table->flags(table->index(10, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(table->flags(table->index(10, 2)) & Qt::ItemIsEditable);
    Click(editor, categories::CategoryEditor::kAddButton);
    EXPECT_TRUE(table->flags(table->index(11, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(table->flags(table->index(11, 1)) & Qt::ItemIsEditable);
}

// By keyboard alone: Tab goes from the table to each button in turn; Escape closes at once
// when nothing changed, and asks first when something did (いいえ stays with the edits).
TEST_F(HimokuFormTest, TabReachesTheButtonsAndEscapeCloses) {
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    Child<platform::GridView>(editor, categories::CategoryEditor::kTable)->setFocus();
    std::vector<QWidget*> reached;
    // Five Tabs pass through the four buttons and wrap back to the table.
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{
                           Child<QPushButton>(editor, categories::CategoryEditor::kAddButton),
                           Child<QPushButton>(editor, categories::CategoryEditor::kDeleteButton),
                           Child<QPushButton>(editor, categories::CategoryEditor::kSaveButton),
                           Child<QPushButton>(editor, categories::CategoryEditor::kCancelButton),
                           Child<platform::GridView>(editor, categories::CategoryEditor::kTable)}));

    // Unchanged: Escape closes without a question.
    QTest::keyClick(Child<platform::GridView>(editor, categories::CategoryEditor::kTable),
                    Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(prompts.shown.empty());

    // FormShow refills the closed editor from the file before the rename.
    ASSERT_TRUE(editor->FormShow());
    editor->show();
    ASSERT_TRUE(Rename(0, "食料品"));
    // The one queued answer is taken by the confirmation box that Escape raises after an edit.
    prompts.answers = {Answer::No};
    QTest::keyClick(Child<platform::GridView>(editor, categories::CategoryEditor::kTable),
                    Qt::Key_Escape);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "確認");
    EXPECT_EQ(prompts.shown[0].text, "変更を保存せずに閉じますか？");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(table->Text(0, 1), "食料品");
    prompts.answers = {Answer::Yes};
    QTest::keyClick(Child<platform::GridView>(editor, categories::CategoryEditor::kTable),
                    Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Closing through Yes ends the dialog as Rejected, so nothing is saved.
    EXPECT_EQ(editor->result(), QDialog::Rejected);
}

TEST_F(HimokuFormTest, DuplicateNamesAreRefused) {
    Click(editor, categories::CategoryEditor::kAddButton);
    Click(editor, categories::CategoryEditor::kAddButton);
    struct Case {
        int row;
        const char* name;
        bool accepted;
    };
    // The cases run in order and each accepted name stays. So row 12 is compared against row 11's
    // Coffee, and ASCII letters match regardless of case while full-width letters do not.
    const Case cases[] = {
        {11, "食費", false},                                // a fixed category's name
        {11, "費目", false},                                // the header row takes part
        {11, "Coffee", true},       {12, "coffee", false},  // A to Z compare without case
        {12, "ｃｏｆｆｅｅ", true},  // full-width letters compare as they are
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        bool accepted = Rename(c.row, c.name);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (!c.accepted) {
            // Each refusal shows exactly one box, captioned Vantrel.
            ASSERT_EQ(prompts.shown.size(), 1u) << c.name;
            EXPECT_EQ(prompts.shown[0].caption, "Vantrel");
            EXPECT_EQ(prompts.shown[0].text,
                      "同じ名前の費目がすでにあります。変更は摘要されません。");
        }
    }
    EXPECT_EQ(table->Text(11, 1), "Coffee");
    EXPECT_EQ(table->Text(12, 1), "ｃｏｆｆｅｅ");
    // Another row's name is empty: emptying this one would make two.
    Click(editor, categories::CategoryEditor::kAddButton);
    EXPECT_FALSE(Rename(12, ""));
    EXPECT_EQ(table->Text(12, 1), "ｃｏｆｆｅｅ");
}

TEST_F(HimokuFormTest, AddsUpToTwentyFourCategories) {
    // Eleven shipped rows plus twenty presses would make 31, but the count stops at 24, so the
    // extra presses add nothing.
    for (int i = 0; i < 20; ++i)
        Click(editor, categories::CategoryEditor::kAddButton);
    EXPECT_EQ(table->rowCount(), 24);  // 25 rows with the header
}

TEST_F(HimokuFormTest, DeletesOnlyTheUsersRows) {
    Click(editor, categories::CategoryEditor::kAddButton);
    Click(editor, categories::CategoryEditor::kAddButton);
    Rename(11, "A");
    Rename(12, "B");
    // The selection covers rows 9 to 11: two fixed rows and the added row named A.
    Child<platform::GridView>(editor, categories::CategoryEditor::kTable)
        ->selectionModel()
        ->select(QItemSelection(table->index(9, 0), table->index(11, 3)),
                 QItemSelectionModel::ClearAndSelect);
    // One Ok answers the 確認 box that comes first; the 警告 boxes for the fixed rows follow it.
    prompts.answers = {Answer::Ok};
    Click(editor, categories::CategoryEditor::kDeleteButton);
    // Two fixed rows refused, one box each; row 12 removed, B moves up.
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].caption, "確認");
    EXPECT_EQ(prompts.shown[1].caption, "警告");
    EXPECT_EQ(prompts.shown[1].text, "この行は削除できません");
    EXPECT_EQ(table->rowCount(), 12);
    EXPECT_EQ(table->Text(11, 1), "B");

    // Cancel at the confirmation deletes nothing.
    prompts.answers = {Answer::Cancel};
    Click(editor, categories::CategoryEditor::kDeleteButton);
    EXPECT_EQ(table->rowCount(), 12);
}

TEST_F(HimokuFormTest, SavesOnlyWhenConfirmed) {
    const std::string before = testsupport::ReadBytes(home / "setting.dat");
    Click(editor, categories::CategoryEditor::kAddButton);
    Rename(11, "ペット");
    // Column 0 takes 収入 to mark the row as income; column 2 is its first preset.
    editor->AcceptEdit(table->index(11, 0), "収入");
    editor->AcceptEdit(table->index(11, 2), "えさ, おやつ");
    // No at the save question leaves setting.dat byte for byte as it was, and reopening with
    // FormShow drops the unsaved row.
    prompts.answers = {Answer::No};
    Click(editor, categories::CategoryEditor::kSaveButton);
    EXPECT_EQ(testsupport::ReadBytes(home / "setting.dat"), before);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_EQ(table->rowCount(), 11);

    Click(editor, categories::CategoryEditor::kAddButton);
    Rename(11, "ペット");
    editor->AcceptEdit(table->index(11, 0), "収入");
    editor->AcceptEdit(table->index(11, 2), "えさ, おやつ");
    prompts.answers = {Answer::Yes};
    Click(editor, categories::CategoryEditor::kSaveButton);
    ledger::CategoryList list = ledger::CategoryList::Load(home / "setting.dat");
    ASSERT_EQ(list.size(), 12);
    EXPECT_EQ(list.Name(11), ledger::ToCp932("ペット"));
    EXPECT_TRUE(list.IsIncome(11));
    // The text with its comma stays one preset and is not split at the comma.
    EXPECT_EQ(list.Presets(11), (std::vector<std::string>{ledger::ToCp932("えさ, おやつ")}));
    // Row 0's presets still match the shipped file, so the save keeps rows that were not edited.
    EXPECT_EQ(list.Presets(0), ledger::CategoryList::Load(VANTREL_DEFAULT_SETTING_DAT).Presets(0));
}

TEST_F(HimokuFormTest, IncomeRowsArePaintedBlue) {
    const int pay = 10;  // 給料
    ASSERT_TRUE(table->IsIncome(pay));
    // Columns 0, 1 and 5 of the income row all take the blue background and the dark blue text.
    for (int column : {0, 1, 5}) {
        EXPECT_EQ(
            table->data(table->index(pay, column), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(236, 243, 255));
        EXPECT_EQ(
            table->data(table->index(pay, column), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(16, 16, 96));
    }
    // On an expense row the name cell is white with bold text, while the preset cell is light
    // grey.
    EXPECT_EQ(table->data(table->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::white));
    EXPECT_EQ(table->data(table->index(0, 2), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(248, 248, 248));
    EXPECT_TRUE(table->data(table->index(0, 1), Qt::FontRole).value<QFont>().bold());
}

// Builds a 16 by 16 BMP in memory, filled with one colour plus a different pixel at 8,8. This size
// is taken by the editor, unlike the 15 by 16 one below.
std::string Bitmap16() {
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(8, 8, qRgb(10, 200, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

// ADD ICON and Del ICON take effect in the editor at once; the editor hands the slots back
// when it closes (キャンセル too), and the main window keeps them and writes them to ini.ini.
TEST_F(HimokuFormTest, AttachesAndDetachesExtraIcons) {
    testsupport::TempDir outside;
    testsupport::WriteBytes(outside / "Cat.BMP", Bitmap16());
    // One pixel narrower than Bitmap16, so the editor ignores it.
    testsupport::WriteBytes(outside / "big.bmp", [] {
        QImage image(15, 16, QImage::Format_RGB888);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes.toStdString();
    }());
    auto icon = [&](int row) { return table->data(table->index(row, 1), Qt::DecorationRole); };
    // Runs when the main window shows the editor; any other dialog is rejected.
    prompts.dialogHandler = [&](QDialog& dialog) {
        if (&dialog != editor)
            return int(QDialog::Rejected);
        // Large enough that rows down to 16 are on screen, so PressOn's cell rectangles are valid.
        editor->resize(780, 540);
        // Seven presses add rows 11 to 17.
        for (int i = 0; i < 7; ++i)
            Click(editor, categories::CategoryEditor::kAddButton);

        // A fixed row: nothing happens.
        PressOn(3);
        // Set before the press on row 3 and used again for row 11 and row 16.
        prompts.fileToOpen = QString::fromStdString((outside / "Cat.BMP").string());
        Child<QAction>(editor, categories::CategoryEditor::kAddIconItem)->trigger();

        // Extra rows map to slots as row minus 11. The chosen file is copied into pacs under its
        // own name, with the case of its name kept.
        PressOn(11);  // row 12: slot 0
        Child<QAction>(editor, categories::CategoryEditor::kAddIconItem)->trigger();
        EXPECT_TRUE(prompts.lastFilter.contains("*.pac"));
        EXPECT_TRUE(std::filesystem::exists(home / "pacs" / "Cat.BMP"));
        EXPECT_FALSE(icon(11).isNull());

        // Row 16 is slot 5, so the count grows to 6 and row 14, slot 3, stays without an icon.
        PressOn(16);  // slot 5: the count grows to 6, slots between stay empty
        Child<QAction>(editor, categories::CategoryEditor::kAddIconItem)->trigger();
        EXPECT_TRUE(icon(14).isNull());
        EXPECT_FALSE(icon(16).isNull());

        // A bitmap of another size is ignored without a message.
        PressOn(12);
        prompts.fileToOpen = QString::fromStdString((outside / "big.bmp").string());
        prompts.shown.clear();
        Child<QAction>(editor, categories::CategoryEditor::kAddIconItem)->trigger();
        EXPECT_TRUE(icon(12).isNull());
        EXPECT_TRUE(prompts.shown.empty());

        // Removing slot 0's icon leaves its file in pacs.
        PressOn(11);
        Child<QAction>(editor, categories::CategoryEditor::kDeleteIconItem)->trigger();
        EXPECT_TRUE(icon(11).isNull());
        EXPECT_TRUE(std::filesystem::exists(home / "pacs" / "Cat.BMP"));
        Click(editor,
              categories::CategoryEditor::kCancelButton);  // キャンセル: the icons stay as they are
        return int(QDialog::Rejected);
    };
    Press(mainwindow::MainWindow::kCategoriesButton);
    // The editor handed its slots back when it closed. Slot 0 was cleared and slot 5 holds
    // Cat.BMP, and HasIcon is indexed by row: 11 has no icon and 16 has one.
    const ledger::Settings& settings = form->state().book.settings;
    EXPECT_EQ(settings.extIconCount, 6);
    EXPECT_EQ(settings.extIconNames[0], "");
    EXPECT_EQ(settings.extIconNames[1], "");
    EXPECT_EQ(settings.extIconNames[3], "");
    EXPECT_EQ(settings.extIconNames[5], "Cat.BMP");
    EXPECT_FALSE(form->state().icons.HasIcon(11));
    EXPECT_TRUE(form->state().icons.HasIcon(16));

    // Closing the main window writes the ExtImg section: num, then every slot from 0 to 5 in
    // order, the empty ones included, with CRLF line ends.
    form->close();
    const std::string ini = testsupport::ReadBytes(home / "ini.ini");
    EXPECT_NE(ini.find("num=6\r\n0=\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=Cat.BMP\r\n"), std::string::npos)
        << ini;
}

TEST_F(MainFormTest, CategoryEditorClosingReloadsTheCategories) {
    // A day entry under a category the list does not have yet, so the day's total ignores it.
    WriteMonth("202403", {"20240305,ペット,,300,"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ¥0");  // unknown category: counted nowhere
    prompts.dialogHandler = [&](QDialog& dialog) {
        auto& editor = dynamic_cast<categories::CategoryEditor&>(dialog);
        Click(&editor, categories::CategoryEditor::kAddButton);
        // Row 11 takes the name. After the save the main window reloads the list, so CategoryIndex
        // finds it at 11.
        editor.AcceptEdit(editor.model().index(11, 1), "ペット");
        prompts.answers = {Answer::Yes};
        Click(&editor, categories::CategoryEditor::kSaveButton);
        return editor.result();
    };
    Press(mainwindow::MainWindow::kCategoriesButton);
    EXPECT_EQ(form->state().book.categories.CategoryIndex(ledger::ToCp932("ペット")), 11);
    // Stepping a day forward and back recomputes the label for the same day, which now counts the
    // entry as a ¥300 expense.
    Press(mainwindow::MainWindow::kNextDayButton);
    Press(mainwindow::MainWindow::kPreviousDayButton);
    EXPECT_EQ(LabelText("Labelday"), "今日の収支 ▲ ¥300");
}

// A slot whose file is missing (a restore that had no icons, a file moved away) shows no
// icon but keeps its key, so the icon is back once its file is.
TEST_F(MainFormTest, ExtraIconsLoadAtStartAndMissingFilesKeepTheirKeys) {
    std::filesystem::create_directories(home / "pacs");
    testsupport::WriteBytes(home / "pacs" / "a.bmp", Bitmap16());
    // Three slots for rows 11 to 13: slot 0's file exists, slot 1 has no key, and slot 2 names a
    // file that is absent.
    testsupport::WriteBytes(home / "ini.ini", "[ExtImg]\r\nnum=3\r\n0=a.bmp\r\n2=gone.bmp\r\n");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(form->state().icons.HasIcon(11));
    EXPECT_FALSE(form->state().icons.HasIcon(12));
    EXPECT_FALSE(form->state().icons.HasIcon(13));
    // The start also leaves a ~temp.tmp file in the home folder.
    EXPECT_TRUE(std::filesystem::exists(home / "~temp.tmp"));
    form->close();
    // After the close, slot 1 is written empty and slot 2 keeps gone.bmp although its file is
    // absent.
    ledger::IniFile ini = ledger::IniFile::Load(home / "ini.ini");
    EXPECT_EQ(ini.ReadString("ExtImg", "0", ""), "a.bmp");
    EXPECT_EQ(ini.Value("ExtImg", "1"), "");
    EXPECT_EQ(ini.Value("ExtImg", "2"), "gone.bmp");

    // Once the file exists, a fresh start loads the icon for row 13; reset destroys the old form
    // before Start builds a new one.
    testsupport::WriteBytes(home / "pacs" / "gone.bmp", Bitmap16());
    form.reset();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(form->state().icons.HasIcon(13));
}

}  // namespace

namespace {

// The list is read up to its first empty name: a save that would hide later categories is
// refused, naming the row, and the editor stays open with its edits.
TEST_F(HimokuFormTest, EmptyNameBeforeNamedRowsIsNotSaved) {
    const std::string before = testsupport::ReadBytes(home / "setting.dat");
    // Two presses make rows 11 and 12; only row 12 is named, leaving an empty name ahead of it.
    Click(editor, categories::CategoryEditor::kAddButton);
    Click(editor, categories::CategoryEditor::kAddButton);
    Rename(12, "ペット");  // row 12 (grid row 13) named, row 11 (grid row 12) empty
    prompts.answers = {Answer::Yes};
    Click(editor, categories::CategoryEditor::kSaveButton);
    // Two boxes: the save question, answered Yes, and then the warning that names the row.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].caption, "警告");
    EXPECT_TRUE(prompts.shown[1].text.startsWith("12行目")) << prompts.shown[1].text.toStdString();
    EXPECT_EQ(testsupport::ReadBytes(home / "setting.dat"), before);
    EXPECT_EQ(table->Text(12, 1), "ペット");
    // The cursor is moved to the empty name cell that blocked the save.
    EXPECT_EQ(Child<platform::GridView>(editor, categories::CategoryEditor::kTable)->currentIndex(),
              table->index(11, 1));
    // Named, it saves; an empty row at the end hides nothing and is fine.
    Rename(11, "趣味");
    // This added row stays empty at the end, and the save counts 13 categories: the eleven shipped
    // ones, 趣味 and ペット.
    Click(editor, categories::CategoryEditor::kAddButton);
    prompts.answers = {Answer::Yes};
    Click(editor, categories::CategoryEditor::kSaveButton);
    EXPECT_EQ(ledger::CategoryList::Load(home / "setting.dat").size(), 13);
}

}  // namespace

namespace {

// A name in setting.dat that is not valid CP932 shows (as U+FFFD) and is painted without
// being encoded back, which it cannot be.
TEST_F(HimokuFormTest, NameThatIsNotCp932IsShownAndPainted) {
    // Writes the raw bytes into the file's cell 1,1, which the editor shows as row 0's name; the
    // editor rereads the file with FormShow.
    ledger::GridTable t = ledger::ReadGridCellFile(home / "setting.dat");
    t.SetCell(1, 1, "\x81\x20\xFF");
    ledger::WriteGridCellFile(home / "setting.dat", t);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_TRUE(table->Text(0, 1).contains(QChar(0xFFFD)));
    // No category has that name: no icon.
    EXPECT_TRUE(table->data(table->index(0, 1), Qt::DecorationRole).value<QPixmap>().isNull());
    editor->show();
    // The forced repaint makes the painting code draw the cell whose name cannot be encoded back.
    Child<platform::GridView>(editor, categories::CategoryEditor::kTable)->viewport()->repaint();
    editor->hide();
}

}  // namespace

namespace {

// A renamed category keeps its budgets under its new name; a deleted one's go with it; two
// names swapped keep their own budgets.
TEST_F(HimokuFormTest, BudgetsFollowRenamedAndDeletedCategories) {
    Click(editor, categories::CategoryEditor::kAddButton);
    Click(editor, categories::CategoryEditor::kAddButton);
    Rename(11, "ペット");
    Rename(12, "旅行");
    prompts.answers = {Answer::Yes};
    // Saving first puts ペット and 旅行 in setting.dat, so the budget lines written next refer to known
    // categories.
    Click(editor, categories::CategoryEditor::kSaveButton);
    const std::string pet = ledger::ToCp932("ペット");
    const std::string trip = ledger::ToCp932("旅行");
    testsupport::WriteBytes(home / "budget.dat", pet + ",5000\r\n202403," + pet + ",9000\r\n" +
                                                     trip + ",20000\r\n# mine\r\n");
    // The window reads budget.dat at its start.
    ASSERT_TRUE(Start());
    // The restart built a new main window, so the editor and its model are fetched again from it.
    editor =
        Dialog<categories::CategoryEditor>("himokuform", mainwindow::MainWindow::kCategoriesButton);
    ASSERT_TRUE(editor->FormShow());
    table = &editor->model();
    // The save rewrites both the every-month line and the 202403 line to the new name, keeps the
    // comment line in place, and updates the budgets in memory.
    Rename(11, "ペット用品");
    prompts.answers = {Answer::Yes};
    Click(editor, categories::CategoryEditor::kSaveButton);
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(home / "budget.dat")),
              "ペット用品,5000\r\n202403,ペット用品,9000\r\n旅行,20000\r\n# mine\r\n");
    EXPECT_EQ(form->state().book.budgets.For(202403, ledger::ToCp932("ペット用品")),
              ledger::Amount::FromWhole(9000));

    ASSERT_TRUE(editor->FormShow());
    // Row 12 holds 旅行; deleting it and saving drops its budget line and leaves the others in
    // order.
    Child<platform::GridView>(editor, categories::CategoryEditor::kTable)
        ->setCurrentIndex(table->index(12, 1));
    prompts.answers = {Answer::Ok};
    Click(editor, categories::CategoryEditor::kDeleteButton);  // 旅行, after the editor's question
    prompts.answers = {Answer::Yes};
    Click(editor, categories::CategoryEditor::kSaveButton);
    EXPECT_EQ(ledger::FromCp932(testsupport::ReadBytes(home / "budget.dat")),
              "ペット用品,5000\r\n202403,ペット用品,9000\r\n# mine\r\n");
}

}  // namespace
