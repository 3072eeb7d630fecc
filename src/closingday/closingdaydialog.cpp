/*
 * Asks for the closing day: either the whole calendar month, or a day from 1 to 28 typed into the
 * edit, with an extra choice about naming the month shown only for the 15th. Ask loads the current
 * setting through Prepare, runs the dialog through Prompts, and then reads back result_ and the
 * 15th choice. Decide checks the text and is the only place that sets result_ before accepting.
 * FormShow and UpdateGroupVisibility keep the edit's enabled state and the group's visibility in
 * step with the radio buttons on each showing and each edit.
 */
#include "closingdaydialog.h"

#include "ledger/date.h"
#include "platform/fonts.h"
#include "platform/objectnames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace closingday {

ClosingDayDialog::ClosingDayDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("締め日変更"));
    setModal(true);
    setFont(platform::UiFont(12));

    wholeMonth_ = new QRadioButton(QStringLiteral("毎月 1日～月末まで"), this);
    closingDayOn_ = new QRadioButton(QStringLiteral("毎月"), this);
    // The edit starts at 25, the value seen the first time the day option is picked.
    closingDay_ = new QLineEdit(QStringLiteral("25"), this);
    closingDay_->setFixedWidth(40);
    closingDay_->setMaxLength(8);
    auto* label1 = new QLabel(QStringLiteral("日締"), this);

    fifteenthGroup_ = new QGroupBox(QStringLiteral("15日締めの場合"), this);
    fifteenthNext_ = new QRadioButton(QStringLiteral("16日から来月度"), fifteenthGroup_);
    fifteenthThis_ = new QRadioButton(QStringLiteral("16日から今月度"), fifteenthGroup_);
    fifteenthNext_->setChecked(true);
    auto* groupLayout = new QVBoxLayout(fifteenthGroup_);
    groupLayout->addWidget(fifteenthNext_);
    groupLayout->addWidget(fifteenthThis_);

    decideButton_ = new QPushButton(QStringLiteral("決定"), this);
    decideButton_->setDefault(true);
    decideButton_->setAutoDefault(true);

    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(closingDayOn_);
    dayRow->addWidget(closingDay_);
    dayRow->addWidget(label1);
    dayRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wholeMonth_);
    layout->addLayout(dayRow);
    layout->addWidget(fifteenthGroup_);
    layout->addWidget(decideButton_, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These handlers listen to clicked, so they run only on user clicks; the setChecked calls in
    // Prepare rely on FormShow instead.
    connect(wholeMonth_, &QRadioButton::clicked, this, [this] {
        closingDay_->setEnabled(false);
        fifteenthGroup_->hide();
    });
    connect(closingDayOn_, &QRadioButton::clicked, this, [this] {
        closingDay_->setEnabled(true);
        UpdateGroupVisibility();
    });
    connect(closingDay_, &QLineEdit::textChanged, this, [this] { UpdateGroupVisibility(); });
    platform::NameControls({
        {wholeMonth_, kWholeMonth},
        {closingDayOn_, kClosingDayOn},
        {closingDay_, kClosingDay},
        {fifteenthGroup_, kFifteenthGroup},
        {fifteenthNext_, kFifteenthNext},
        {fifteenthThis_, kFifteenthThis},
        {decideButton_, kDecideButton},
    });
    connect(decideButton_, &QPushButton::clicked, this, &ClosingDayDialog::Decide);
    // The dialog starts on the calendar month with the edit disabled and the group hidden,
    // matching result_ at 0.
    wholeMonth_->setChecked(true);
    closingDay_->setEnabled(false);
    fifteenthGroup_->hide();
}

ledger::ClosingDay ClosingDayDialog::Ask(const ledger::ClosingDay& current) {
    Prepare(current.day, current.fifteenthNamesFirst);
    // Any close other than acceptance, which only Decide gives, returns current unchanged, so a
    // result_ left over from an earlier run is not used.
    if (prompts_.RunDialog(*this) != QDialog::Accepted)
        return current;
    return {result(), FifteenthNamesFirst()};
}

void ClosingDayDialog::Prepare(int closingDay, bool fifteenthNamesFirst) {
    (fifteenthNamesFirst ? fifteenthNext_ : fifteenthThis_)->setChecked(true);
    // With 0 the edit keeps whatever text it last had, and FormShow disables it.
    if (closingDay != 0) {
        closingDayOn_->setChecked(true);
        closingDay_->setText(QString::number(closingDay));
    } else {
        wholeMonth_->setChecked(true);
    }
    FormShow();
}

bool ClosingDayDialog::FifteenthNamesFirst() const {
    return fifteenthNext_->isChecked();
}

void ClosingDayDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This check runs again on every show, because Prepare may have changed the radios without any
    // click.
    FormShow();
}

void ClosingDayDialog::FormShow() {
    closingDay_->setEnabled(!wholeMonth_->isChecked());
    UpdateGroupVisibility();
}

void ClosingDayDialog::UpdateGroupVisibility() {
    // Only the exact text "15" asks how to name the month.
    fifteenthGroup_->setVisible(closingDayOn_->isChecked() &&
                                closingDay_->text() == QStringLiteral("15"));
}

void ClosingDayDialog::Decide() {
    if (wholeMonth_->isChecked()) {
        result_ = 0;
        accept();
        return;
    }
    // Text that ParseInt rejects gets the half-width digits message, and a number outside 1 to 28
    // gets the range message; in both cases the dialog stays open. For example, "30" parses but
    // fails the range check.
    std::optional<int> day = ledger::ParseInt(closingDay_->text().toStdString());
    if (!day) {
        prompts_.Error(nullptr, QStringLiteral("半角数字で1日から28日の間を指定してください"));
        return;
    }
    if (*day < 1 || *day > 28) {
        prompts_.Error(nullptr, QStringLiteral("1日から28日の間を指定してください"));
        return;
    }
    result_ = *day;
    accept();
}

void ClosingDayDialog::reject() {
    // Escape or the window manager's close: the dialog has no cancel, and the caller
    // keeps the closing day it had.
    QDialog::reject();
}

}  // namespace closingday
