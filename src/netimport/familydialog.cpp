/*
 * Lists the household members who record from a phone and lets the user remove one. Every service
 * call goes through the AskMembers callback by way of Ask, which disables the dialog while it
 * runs; an empty name only lists, and a non-empty one removes that member first. Show rebuilds the
 * list, caption and Remove button from each reply. Each item keeps its raw CP932 name in
 * Qt::UserRole, and that is what a removal sends back.
 */
#include "netimport/familydialog.h"

#include "platform/dialogkeys.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace netimport {

FamilyDialog::FamilyDialog(AskMembers ask, platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), ask_(std::move(ask)), prompts_(prompts) {
    setWindowTitle(QStringLiteral("家族の電話"));
    caption_ = new QLabel(this);
    caption_->setWordWrap(true);
    auto* listLabel = new QLabel(QStringLiteral("電話から記録する家族(&L)"), this);
    list_ = new QListWidget(this);
    listLabel->setBuddy(list_);
    list_->setAccessibleName(QStringLiteral("電話から記録する家族"));
    auto* howToJoin = new QLabel(
        QStringLiteral("家族を加えるには、その人の電話で入力ページを開き、「この電話で初めて"
                       "使う（家族として登録する）」に印を付けて、この ID、家計簿のパスワード、"
                       "自分の名前と自分のパスワードを入れてもらいます。"),
        this);
    howToJoin->setWordWrap(true);
    remove_ = new QPushButton(QStringLiteral("家族から外す(&D)"), this);
    remove_->setToolTip(QStringLiteral("選んだ家族の電話をサインアウトします（Delete）"));
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    // With neither button auto-default, no push button becomes the default that Enter would press.
    remove_->setAutoDefault(false);
    close_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addWidget(howToJoin);
    layout->addLayout(buttons);
    resize(420, 360);

    platform::NameControls({
        {caption_, kCaption},
        {list_, kList},
        {remove_, kRemove},
        {close_, kClose},
    });
    connect(remove_, &QPushButton::clicked, this, &FamilyDialog::RemoveCurrent);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0); });
    platform::DialogKeys::On(*this).Escape([this] { accept(); }).Key(Qt::Key_Delete, [this] {
        RemoveCurrent();
    });
}

MembersReply FamilyDialog::Ask(const std::string& removeCp932) {
    // The whole dialog is disabled, so its buttons take no clicks until ask_ returns.
    setEnabled(false);
    MembersReply reply = ask_(removeCp932);
    setEnabled(true);
    return reply;
}

bool FamilyDialog::Fill() {
    const MembersReply reply = Ask({});
    if (reply.failure) {
        // Errors from Fill go to the parent window, while RemoveCurrent reports them on the dialog
        // itself.
        prompts_.Error(parentWidget(), *reply.failure);
        return false;
    }
    Show(reply.names);
    return true;
}

void FamilyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keyboard starts on the names: arrows choose, Delete takes one out.
    list_->setFocus();
}

void FamilyDialog::Show(const std::vector<std::string>& names) {
    list_->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(platform::FromCp932(name), list_);
        // The raw bytes are kept beside the decoded text, so a removal sends the service's own
        // bytes rather than a re-encoding of the displayed text.
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    caption_->setText(names.empty()
                          ? QStringLiteral("電話から記録する家族はまだいません。")
                          : QStringLiteral("電話から記録する家族は %1 人です。").arg(names.size()));
    remove_->setEnabled(!names.empty());
    if (!names.empty())
        list_->setCurrentRow(0);
}

void FamilyDialog::RemoveCurrent() {
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr)
        return;
    // The row is read before the question and the request, because Show clears the list.
    const int row = list_->currentRow();
    if (prompts_.Message(this, QStringLiteral("家族の電話"),
                         QStringLiteral("「%1」を家族から外しますか？\n"
                                        "その人の電話はすぐにサインアウトされます。"
                                        "記録済みのデータはそのまま残ります。")
                             .arg(item->text()),
                         platform::Prompts::Icon::Question,
                         platform::Prompts::Buttons::YesNo) != platform::Prompts::Answer::Yes)
        return;
    const MembersReply reply = Ask(item->data(Qt::UserRole).toByteArray().toStdString());
    if (reply.failure) {
        prompts_.Error(this, *reply.failure);
        return;
    }
    Show(reply.names);
    if (list_->count() > 0)
        list_->setCurrentRow(std::min(row, list_->count() - 1));
    list_->setFocus();
}

}  // namespace netimport
