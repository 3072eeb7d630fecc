/*
 * Edits the monthly budget of each expense category in a one-column grid. The edits go into a
 * working copy of the budget book, which is written out only through the save callback. Edit
 * rebuilds the rows and runs the dialog. Each finished cell edit goes from AmountDelegate to
 * AcceptAmount, which checks the text, stores it in the copy, rewrites the cell and refreshes the
 * total. names_ and the model rows share one order, so one row number indexes both.
 */
#include "budget/budgetwindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/fonts.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace budget {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

// The 月額 cells: text typed as on the day page, checked by the window before it is kept.
class AmountDelegate : public platform::GridDelegate {
public:
    AmountDelegate(BudgetWindow& form, platform::GridView& grid)
        : platform::GridDelegate(grid), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight);
        view_.EditorOpened(editor);
        return editor;
    }
    // The model is not written here. AcceptAmount stores the value and redraws the cell itself,
    // and a false answer hands the index back to the grid to refuse the edit.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (!form_.AcceptAmount(index.row(), static_cast<QLineEdit*>(editor)->text()))
            view_.RefuseEdit(index);
    }

private:
    BudgetWindow& form_;
};

// A budget as its cell shows it: "40,000"; empty for none.
QString Shown(const std::optional<std::string>& stored) {
    // No stored budget shows as an empty cell rather than 0, matching how an empty cell is read
    // back as no budget.
    if (!stored)
        return QString();
    return QString::fromStdString(ledger::FormatNumber(ledger::AmountOrZero(*stored), "#,0.##"));
}

}  // namespace

BudgetWindow::BudgetWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("予算設定"));
    setFont(platform::UiFont(12));
    auto* caption =
        new QLabel(QStringLiteral("支出の費目ごとの毎月の予算（空欄は予算なし）"), this);
    grid_ = new platform::GridView(this);
    model_ = new QStandardItemModel(0, 1, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("月額")});
    grid_->setModel(model_);
    grid_->setItemDelegate(new AmountDelegate(*this, *grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->setTabKeyNavigation(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setMinimumWidth(120);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    total_ = new QLabel(this);
    total_->setFont(platform::UiFont(13, true));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    note_ = new QLabel(this);
    note_->setStyleSheet(QStringLiteral("color: rgb(200, 30, 30);"));
    saveButton_ = new QPushButton(QStringLiteral("保存して閉じる"), this);
    cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    // With auto-default off, Enter pressed in the grid is not taken as a click on 保存して閉じる or
    // キャンセル.
    for (QPushButton* b : {saveButton_, cancelButton_})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(grid_, 1);
    layout->addWidget(total_);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(380, 600);

    platform::NameControls({
        {grid_, kGrid},
        {total_, kTotal},
        {note_, kNote},
        {saveButton_, kSaveButton},
        {cancelButton_, kCancelButton},
    });
    connect(saveButton_, &QPushButton::clicked, this, &BudgetWindow::SaveAndClose);
    // キャンセル takes the Escape path, so it also asks before unsaved edits are dropped.
    connect(cancelButton_, &QPushButton::clicked, this, &BudgetWindow::CloseByEscape);
    platform::DialogKeys::On(*this).Escape([this] { CloseByEscape(); });
}

void BudgetWindow::Edit(const ledger::BudgetBook& budgets, const ledger::CategoryList& categories,
                        SaveBudgets save) {
    // Every call starts afresh: the book is copied, the flags and note are reset and the rows are
    // rebuilt, so nothing from an earlier Edit carries over.
    budgets_ = budgets;
    save_ = std::move(save);
    edited_ = false;
    closing_ = false;
    note_->clear();
    names_.clear();
    model_->removeRows(0, model_->rowCount());
    QStringList rowCaptions;
    for (int k = 0; k < categories.size(); ++k) {
        // Income categories get no row, and names_ grows only as rows are appended, so model row k
        // and names_[k] are the same category.
        if (categories.IsIncome(k))
            continue;
        names_.push_back(categories.Name(k));
        auto* cell = new QStandardItem(Shown(budgets_.MonthlyText(categories.Name(k))));
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow(cell);
        rowCaptions << platform::FromCp932(categories.Name(k));
    }
    model_->setVerticalHeaderLabels(rowCaptions);
    ShowTotal();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    grid_->setFocus();
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
}

bool BudgetWindow::AcceptAmount(int row, const QString& text) {
    if (row < 0 || row >= static_cast<int>(names_.size()))
        return true;
    const std::string& name = names_[static_cast<size_t>(row)];
    bool refused = false;
    const std::optional<std::string> stored = platform::TypedBudget(text, refused);
    // Refused text keeps the old budget, and the note shows why until the next accepted edit
    // clears it.
    if (refused) {
        note_->setText(platform::kBudgetRefused);
        return false;
    }
    note_->clear();
    // Retyping the current value, such as 40,000 over 40,000, changes nothing and leaves edited_
    // alone, so Escape will not ask about it.
    if (stored == budgets_.MonthlyText(name))
        return true;
    budgets_.SetMonthly(name, stored);
    // The cell is rewritten in its shown form, so the typed text is replaced by the formatted
    // value.
    model_->item(row, 0)->setText(Shown(stored));
    edited_ = true;
    ShowTotal();
    return true;
}

void BudgetWindow::ShowTotal() {
    ledger::Amount total;
    // Only categories with a row are counted, so a budget kept for a name not in the list is left
    // out. With 40,000 and 12,500 set, the label reads 合計 ¥52,500.
    for (const std::string& name : names_) {
        if (std::optional<std::string> text = budgets_.MonthlyText(name))
            total += ledger::AmountOrZero(*text);
    }
    total_->setText(QStringLiteral("合計 ¥") +
                    QString::fromStdString(ledger::FormatNumber(total, "#,0.##")));
}

void BudgetWindow::SaveAndClose() {
    // An open editor is committed first. If its text is refused, the window stays open with the
    // editor back on that cell.
    if (!grid_->FinishEditing())
        return;  // a refused amount is back in its cell
    // save_ returns a message only on failure; the working copy and edited_ then stay as they are
    // for another try.
    if (std::optional<QString> failure = save_(budgets_)) {
        prompts_.Error(this, *failure);
        return;  // the edits stay
    }
    closing_ = true;
    accept();
}

void BudgetWindow::CloseByEscape() {
    if (!grid_->FinishEditing())
        return;
    // The question comes only after an accepted change. Any answer but Yes returns focus to the
    // grid and keeps the window open.
    if (edited_ && prompts_.Message(this, QStringLiteral("確認"),
                                    QStringLiteral("変更を保存せずに閉じますか？"), Icon::Question,
                                    Buttons::YesNo) != Answer::Yes) {
        grid_->setFocus();
        return;
    }
    closing_ = true;
    QDialog::reject();
}

void BudgetWindow::reject() {
    // The window's close button asks as Escape does.
    if (closing_) {
        QDialog::reject();
        return;
    }
    CloseByEscape();
}

}  // namespace budget
