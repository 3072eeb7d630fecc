/*
 * Shows a small fixed-size dialog with three radio choices for the export layout and returns the
 * one chosen. Ask sets the prompt, clears result_, centres the dialog on its parent and runs it
 * through Prompts. Execute sets result_ from the checked button and closes, while キャンセル clears
 * result_ first. The radio buttons are never reset, so the last choice is checked again next time,
 * and split columns is checked on the first.
 */
#include "csvexport/csvsavedialog.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "platform/fonts.h"
#include "platform/prompts.h"
#include "skin/buttonface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace csvexport {
namespace {

// Every choice sits at x 24 with the same width, so the constructor only spaces them down by 24
// pixels.
QRadioButton* Choice(QWidget* parent, int y, const QString& text, bool bold) {
    auto* button = new QRadioButton(text, parent);
    button->setGeometry(24, y, 236, 22);
    button->setFont(platform::UiFont(12, bold));
    return button;
}

}  // namespace

CsvSaveDialog::CsvSaveDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), prompts_(prompts) {
    setWindowTitle(QStringLiteral("CSV書き出し"));
    setFixedSize(269, 159);
    setFont(platform::UiFont(12));
    prompt_ = new QLabel(this);
    prompt_->setGeometry(8, 8, 253, 20);
    prompt_->setAlignment(Qt::AlignCenter);
    expenseNegative_ = Choice(this, 34, QStringLiteral("支出を－、収入を＋とする。"), false);
    incomeNegative_ = Choice(this, 58, QStringLiteral("支出を＋、収入を－とする。"), false);
    splitColumns_ = Choice(this, 82, QStringLiteral("支出、収入をカラム分けして書き出し"), true);
    splitColumns_->setChecked(true);
    executeButton_ =
        skin::MakeTextButton(this, QStringLiteral("実行"), QRect(60, 118, 80, 28), true);
    cancelButton_ =
        skin::MakeTextButton(this, QStringLiteral("キャンセル"), QRect(148, 118, 96, 28), true);
    platform::NameControls({
        {prompt_, kPrompt},
        {expenseNegative_, kExpenseNegative},
        {incomeNegative_, kIncomeNegative},
        {splitColumns_, kSplitColumns},
        {executeButton_, kExecuteButton},
        {cancelButton_, kCancelButton},
    });
    connect(executeButton_, &QPushButton::clicked, this, &CsvSaveDialog::Execute);
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        // Cleared before closing so that a cancelled run gives nullopt.
        result_.reset();
        done(QDialog::Rejected);
    });
    // Esc and Enter act through the buttons' click, so keys and mouse share one path.
    platform::DialogKeys::On(*this).Escape([this] { cancelButton_->click(); }).Enter([this] {
        executeButton_->click();
    });
}

std::optional<ExportMode> CsvSaveDialog::Ask(const QString& prompt) {
    prompt_->setText(prompt);
    result_.reset();
    // The dialog is centred on the parent's geometry on every call; with no parent it keeps its
    // position.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    // The run's return code is not checked: result_, set only by Execute, carries the choice, and
    // closing the window leaves the nullopt that Ask set.
    prompts_.RunDialog(*this);
    return result_;
}

void CsvSaveDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keyboard starts on the layout chosen; the arrows move the choice.
    for (QRadioButton* choice : {expenseNegative_, incomeNegative_, splitColumns_}) {
        if (choice->isChecked())
            choice->setFocus(Qt::OtherFocusReason);
    }
}

void CsvSaveDialog::Execute() {
    if (expenseNegative_->isChecked()) {
        result_ = ExportMode::ExpenseNegative;
    } else if (incomeNegative_->isChecked()) {
        result_ = ExportMode::IncomeNegative;
    } else if (splitColumns_->isChecked()) {
        result_ = ExportMode::SplitColumns;
    } else {
        return;  // nothing chosen: the dialog stays
    }
    done(QDialog::Accepted);
}

}  // namespace csvexport
