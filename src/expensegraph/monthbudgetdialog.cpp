/*
 * A dialog for one expense category's budget in one accounting month. Ask loads a copy of the
 * budgets, the month key and the expense categories, then selects the requested category and runs
 * the dialog. ShowCategory refreshes the amount field and the note whenever the category changes.
 * Confirm checks the typed text and is the only place that sets choice_, so Ask returns nullopt
 * unless the user confirmed.
 */
#include "expensegraph/monthbudgetdialog.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace expensegraph {

MonthBudgetDialog::MonthBudgetDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("この月の予算"));
    setFont(platform::UiFont(12));
    caption_ = new QLabel(this);
    caption_->setFont(platform::UiFont(13, true));
    category_ = new QComboBox(this);
    amount_ = new QLineEdit(this);
    amount_->setAlignment(Qt::AlignRight);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    // Neither button is the default, so Enter reaches DialogKeys, which calls Confirm.
    okButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("費目"), category_);
    form->addRow(QStringLiteral("この月の予算"), amount_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    platform::NameControls({
        {caption_, "monthcaption"},
        {category_, "monthcategory"},
        {amount_, "monthamount"},
        {note_, "monthnote"},
        {okButton_, "okButton"},
        {cancelButton_, "cancelButton"},
    });
    connect(category_, &QComboBox::currentIndexChanged, this, &MonthBudgetDialog::ShowCategory);
    connect(okButton_, &QPushButton::clicked, this, &MonthBudgetDialog::Confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    platform::DialogKeys::On(*this).Escape([this] { reject(); }).Enter([this] { Confirm(); });
}

std::optional<MonthBudgetChoice> MonthBudgetDialog::Ask(const ledger::BudgetBook& budgets,
                                                        const ledger::CategoryList& categories,
                                                        int monthKey, const std::string& category) {
    budgets_ = budgets;
    monthKey_ = monthKey;
    // Clears the previous call's result, so a cancel after an earlier confirmation still returns
    // nullopt.
    choice_.reset();
    caption_->setText(QStringLiteral("%1年%2月度の予算").arg(monthKey / 100).arg(monthKey % 100));
    names_.clear();
    // Clearing and refilling the combo would fire currentIndexChanged while names_ is only half
    // filled. ShowCategory is called once after the signals are unblocked instead.
    category_->blockSignals(true);
    category_->clear();
    int current = 0;
    // Income categories are skipped, and names_ and the combo items are filled in the same order,
    // so a combo index is also an index into names_. If `category` is not among the expenses,
    // current stays 0 and the first expense is selected.
    for (int k = 0; k < categories.size(); ++k) {
        if (categories.IsIncome(k))
            continue;
        if (categories.Name(k) == category)
            current = static_cast<int>(names_.size());
        names_.push_back(categories.Name(k));
        category_->addItem(platform::FromCp932(categories.Name(k)));
    }
    category_->setCurrentIndex(current);
    category_->blockSignals(false);
    ShowCategory();
    // The amount is focused with its text selected, so typing replaces it.
    amount_->setFocus();
    amount_->selectAll();
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
    return choice_;
}

void MonthBudgetDialog::ShowCategory() {
    const int index = category_->currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= names_.size())
        return;
    const std::string& name = names_[static_cast<size_t>(index)];
    // Shows the month's own budget text, or an empty field when the month has none.
    amount_->setText(
        QString::fromStdString(budgets_.MonthText(monthKey_, name).value_or(std::string())));
    const std::optional<std::string> monthly = budgets_.MonthlyText(name);
    // Removes the red that a refused entry in Confirm left on the note.
    note_->setStyleSheet(QString());
    // The note says what an empty field means: the month falls back to the every-month amount, or
    // the month has no budget at all.
    note_->setText(monthly ? QStringLiteral("空欄にすると毎月の予算 ¥%1 に戻ります")
                                 .arg(QString::fromStdString(ledger::FormatNumber(
                                     ledger::AmountOrZero(*monthly), "#,0.##")))
                           : QStringLiteral("空欄にするとこの月の予算はなくなります"));
}

void MonthBudgetDialog::Confirm() {
    const int index = category_->currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= names_.size())
        return;
    bool refused = false;
    // TypedBudget flags text it cannot accept. A blank field is not flagged and gives nullopt,
    // which removes the month's own budget.
    std::optional<std::string> amount = platform::TypedBudget(amount_->text(), refused);
    if (refused) {
        note_->setStyleSheet(QStringLiteral("color: rgb(200, 30, 30);"));
        note_->setText(platform::kBudgetRefused);
        amount_->setFocus();
        return;
    }
    // The name comes from names_, so it stays in CP932 like the budget book's keys.
    choice_ = MonthBudgetChoice{names_[static_cast<size_t>(index)], std::move(amount)};
    accept();
}

}  // namespace expensegraph
