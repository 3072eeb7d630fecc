/*
 * A one-time setup dialog that gathers Choices. The constructor builds the controls, and Run
 * labels up to three budget rows from BudgetCategories before running the dialog. 始める calls Read,
 * which checks the fields and accepts the dialog only when they are valid. Escape stores default
 * Choices and rejects. Refresh shows only the spin box that matches the chosen closing kind.
 */
#include "firststart/firststartdialog.h"

#include "ledger/amount.h"
#include "ledger/typedamount.h"
#include "platform/dialogkeys.h"
#include "platform/fonts.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace firststart {
namespace {

// These values follow the order of closingKind_'s three items.
enum ClosingKind { kMonthEnd, kBeforePayday, kOwnDay };

}  // namespace

FirstStartDialog::FirstStartDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("firststartform"));
    setWindowTitle(QStringLiteral("はじめの設定"));
    setFont(platform::UiFont(12));

    auto* intro = new QLabel(
        QStringLiteral("家計簿を始める前に、次のことを決めます。どれもあとから変えられます。\n"
                       "Esc を押すと標準の設定で始まります。"),
        this);
    intro->setWordWrap(true);

    closingKind_ = new QComboBox(this);
    closingKind_->addItems({QStringLiteral("月末（1日から末日まで）"),
                            QStringLiteral("給料日の前日"), QStringLiteral("日を決める")});
    payday_ = new QSpinBox(this);
    // Paydays can run to 31; ClosingBeforePayday brings the result into the 1–28 range used by
    // closingDay_.
    payday_->setRange(1, 31);
    payday_->setValue(25);
    payday_->setSuffix(QStringLiteral(" 日"));
    payday_->setAccessibleName(QStringLiteral("給料日"));
    closingDay_ = new QSpinBox(this);
    closingDay_->setRange(1, 28);
    closingDay_->setValue(20);
    closingDay_->setSuffix(QStringLiteral(" 日"));
    closingDay_->setAccessibleName(QStringLiteral("締め日"));
    auto* closingRow = new QHBoxLayout;
    closingRow->addWidget(closingKind_, 1);
    paydayLabel_ = new QLabel(QStringLiteral("給料日"), this);
    paydayLabel_->setBuddy(payday_);
    closingRow->addWidget(paydayLabel_);
    closingRow->addWidget(payday_);
    closingRow->addWidget(closingDay_);

    standard_ = new QCheckBox(QStringLiteral("標準の費目（食費、日用品、住居費…）で始める"), this);
    standard_->setChecked(true);
    standard_->setToolTip(
        QStringLiteral("外すと、このあと「費目設定」が開き、費目を自分で決められます"));

    backupFolder_ = new QLineEdit(this);
    backupFolder_->setAccessibleName(QStringLiteral("バックアップの保存先"));
    auto* browse = new QPushButton(QStringLiteral("参照..."), this);
    browse->setAutoDefault(false);
    auto* backupRow = new QHBoxLayout;
    backupRow->addWidget(backupFolder_, 1);
    backupRow->addWidget(browse);

    auto* form = new QFormLayout;
    auto* closingLabel = new QLabel(QStringLiteral("締め日(&S)"), this);
    closingLabel->setBuddy(closingKind_);
    form->addRow(closingLabel, closingRow);
    form->addRow(QString(), standard_);
    // Adds one row per budgets_ slot. The rows stay unlabelled until Run names their categories.
    for (size_t k = 0; k < budgets_.size(); ++k) {
        budgets_[k] = new QLineEdit(this);
        budgets_[k]->setPlaceholderText(QStringLiteral("なし"));
        budgetLabels_[k] = new QLabel(this);
        budgetLabels_[k]->setBuddy(budgets_[k]);
        form->addRow(budgetLabels_[k], budgets_[k]);
    }
    auto* backupLabel = new QLabel(QStringLiteral("バックアップの保存先(&B)"), this);
    backupLabel->setBuddy(backupFolder_);
    form->addRow(backupLabel, backupRow);

    auto* start = new QPushButton(QStringLiteral("始める"), this);
    start->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The keyboard goes through the window from top to bottom.
    QWidget* order[] = {closingKind_, payday_,     closingDay_,   standard_, budgets_[0],
                        budgets_[1],  budgets_[2], backupFolder_, browse,    start};
    // Links each widget to the next, so the ten widgets take nine calls.
    for (size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);

    platform::NameControls({{closingKind_, kClosingKind},
                            {payday_, kPayday},
                            {closingDay_, kClosingDay},
                            {standard_, kStandard},
                            {budgets_[0], kBudget[0]},
                            {budgets_[1], kBudget[1]},
                            {budgets_[2], kBudget[2]},
                            {backupFolder_, kBackupFolder},
                            {start, kStart}});
    connect(closingKind_, &QComboBox::currentIndexChanged, this, &FirstStartDialog::Refresh);
    connect(browse, &QPushButton::clicked, this, &FirstStartDialog::ChooseFolder);
    // When Read finds a bad amount, it shows the error and returns nullopt, and the dialog stays
    // open.
    connect(start, &QPushButton::clicked, this, [this] {
        chosen_ = Read();
        if (chosen_)
            accept();
    });
    // Escape starts with the defaults: nothing of the fields is taken.
    platform::DialogKeys::On(*this).Escape([this] {
        chosen_ = Choices{};
        reject();
    });
    // Runs once with the month-end item selected, so both spin boxes start hidden.
    Refresh();
}

void FirstStartDialog::Refresh() {
    payday_->setVisible(closingKind_->currentIndex() == kBeforePayday);
    paydayLabel_->setVisible(closingKind_->currentIndex() == kBeforePayday);
    closingDay_->setVisible(closingKind_->currentIndex() == kOwnDay);
}

// Keeps a pointer to `categories`, which Read uses, so the list must outlive the dialog's run.
Choices FirstStartDialog::Run(const ledger::CategoryList& categories, const QString& backupFolder) {
    categories_ = &categories;
    budgetCategories_ = BudgetCategories(categories);
    for (size_t k = 0; k < budgets_.size(); ++k) {
        // If the list has fewer than three expenses, the extra rows are hidden, and Read's loop
        // stops at the same count.
        const bool shown = k < budgetCategories_.size();
        budgetLabels_[k]->setVisible(shown);
        budgets_[k]->setVisible(shown);
        if (shown) {
            budgetLabels_[k]->setText(
                QStringLiteral("%1の月の予算")
                    .arg(platform::FromCp932(categories.Name(budgetCategories_[k]))));
        }
    }
    backupFolder_->setText(backupFolder);
    // Closing the window by other means leaves chosen_ empty, and value_or then returns the
    // defaults.
    chosen_.reset();
    closingKind_->setFocus();
    prompts_.RunDialog(*this);
    return chosen_.value_or(Choices{});
}

void FirstStartDialog::ChooseFolder() {
    const QString folder =
        prompts_.ChooseFolder(this, QStringLiteral("バックアップの保存先"), backupFolder_->text());
    // An empty result, such as a cancelled chooser, keeps the folder already typed.
    if (!folder.isEmpty())
        backupFolder_->setText(folder);
}

std::optional<Choices> FirstStartDialog::Read() {
    Choices choices;
    // The month-end item falls to the default branch and keeps Choices' default closing day.
    switch (closingKind_->currentIndex()) {
        case kBeforePayday:
            choices.closing = ClosingBeforePayday(payday_->value());
            break;
        case kOwnDay:
            choices.closing.day = closingDay_->value();
            break;
        default:
            break;
    }
    choices.standardCategories = standard_->isChecked();
    for (size_t k = 0; k < budgets_.size() && k < budgetCategories_.size(); ++k) {
        const QString typed = budgets_[k]->text().trimmed();
        if (typed.isEmpty())
            continue;
        // Amounts as typed elsewhere: "３万" is not one, "30,000" and "３００００" are.
        const std::string plain = ledger::NormalizeTypedAmount(typed.toStdString());
        // Refuses text that is not a decimal number or that starts with '-'. The message names the
        // row's label, and focus goes back to that field.
        if (!ledger::IsDecimalNumber(plain) || plain.front() == '-') {
            prompts_.Error(this, budgetLabels_[k]->text() +
                                     QStringLiteral("は 0 以上の数字で入れてください。"));
            budgets_[k]->setFocus();
            return std::nullopt;
        }
        // Keyed by the category's CP932 name, as Choices declares.
        choices.budgets.emplace(categories_->Name(budgetCategories_[k]), plain);
    }
    // cleanPath tidies the typed folder. A blank field ends up as an empty string, which Choices
    // reads as no folder chosen.
    choices.backupFolder = QDir::cleanPath(backupFolder_->text().trimmed()).toStdString();
    if (backupFolder_->text().trimmed().isEmpty())
        choices.backupFolder.clear();
    return choices;
}

}  // namespace firststart
