/*
 * Builds the modeless find dialog from a label, a text box and two buttons. 次を検索 is enabled only
 * while the box holds text and emits findNext; the owner then reads text(). キャンセル rejects the
 * dialog, which hides it.
 */
#include "finddialog.h"

#include "platform/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("検索"));
    // Being modeless, the dialog stays open while the user keeps working in the main window.
    setModal(false);
    setFont(platform::UiFont(12));
    auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QLatin1String(kText));
    // The buddy makes the &N mnemonic in the label move focus to the text box.
    label->setBuddy(text_);
    text_->setMinimumWidth(220);
    findButton_ = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    findButton_->setObjectName(QLatin1String(kFindButton));
    // As the default button it answers Enter; it starts disabled because the box starts empty.
    findButton_->setDefault(true);
    findButton_->setEnabled(false);
    closeButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    closeButton_->setObjectName(QLatin1String(kCloseButton));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(text_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findButton_);
    buttons->addWidget(closeButton_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);

    // The button is re-enabled or disabled on every change of the text, so an empty search can
    // never be sent.
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& t) { findButton_->setEnabled(!t.isEmpty()); });
    connect(findButton_, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::text() const {
    return text_->text();
}

void FindDialog::FocusText() {
    text_->setFocus();
    // Selecting all the text means the next keystroke replaces the previous search.
    text_->selectAll();
}

}  // namespace mainwindow
