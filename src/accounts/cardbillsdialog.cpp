/*
 * Asks which due card bills to book. Ask fills one table row per bill whose card is in the account
 * book, showing its dates, amount and paying account, then runs the dialog and returns what Book
 * decided. Book reads each row's amount and check box back into a copy of bills_, whose entries
 * stay in the same order as the rows. Closing any other way leaves decided_ empty, so the caller
 * gets nullopt.
 */
#include "accounts/cardbillsdialog.h"

#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/dialogkeys.h"
#include "platform/fonts.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {
namespace {

// Table columns, in the order of the header labels set in the constructor.
enum Column { kCard, kClosing, kDue, kAmount, kPaying };

QString DateText(const ledger::Date& date) {
    // Month and day are not padded here, so a date shows as 2024/3/1.
    return QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day);
}

}  // namespace

CardBillsDialog::CardBillsDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("カードの請求"));
    setFont(platform::UiFont(12));
    table_ = new QTableWidget(0, 5, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("カード"), QStringLiteral("締め日"),
                                       QStringLiteral("支払日"), QStringLiteral("請求額"),
                                       QStringLiteral("支払口座")});
    table_->setAccessibleName(QStringLiteral("支払日が来たカードの請求"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only F2 or a double click opens an editor, which leaves Space free to toggle the check box.
    table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    note_ = new QLabel(this);
    bookButton_ = new QPushButton(QStringLiteral("記帳する"), this);
    laterButton_ = new QPushButton(QStringLiteral("今はしない"), this);
    for (QPushButton* b : {bookButton_, laterButton_})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bookButton_);
    buttons->addWidget(laterButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("支払日が来たカードの請求です。チェックした請求を支払口座からの振替として"
                       "支払日に記帳します。チェックを外した請求は見送ります（Space で切り替え、"
                       "F2 で金額を変更）。"),
        this));
    // The caption label is the first item of the layout.
    layout->itemAt(0)->widget()->setProperty("wordWrap", true);
    layout->addWidget(table_, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(620, 300);
    platform::NameControls({{table_, kTable},
                            {bookButton_, kBookButton},
                            {laterButton_, kLaterButton},
                            {note_, kNote}});
    connect(bookButton_, &QPushButton::clicked, this, &CardBillsDialog::Book);
    connect(laterButton_, &QPushButton::clicked, this, &QDialog::reject);
    platform::DialogKeys::On(*this)
        .Escape([this] { reject(); })
        .Enter([this] { Book(); })
        .Key(Qt::Key_Space, [this] {
            // Space flips the check box of the current row from any column. With an empty table
            // currentRow is -1, item returns null, and nothing happens.
            if (QTableWidgetItem* card = table_->item(table_->currentRow(), kCard))
                card->setCheckState(card->checkState() == Qt::Checked ? Qt::Unchecked
                                                                      : Qt::Checked);
        });
}

std::optional<std::vector<BillDecision>> CardBillsDialog::Ask(
    const ledger::AccountBook& accounts,
    const std::vector<std::pair<int, reports::CardBillDue>>& bills) {
    bills_.clear();
    // Reset on every call, so closing with 今はしない or Escape returns nullopt.
    decided_.reset();
    note_->clear();
    table_->setRowCount(0);
    for (const auto& [cardId, bill] : bills) {
        const ledger::Account* card = accounts.Find(cardId);
        // A bill whose card is no longer in the book gets no row and no decision.
        if (card == nullptr)
            continue;
        // Each bill starts as paid, from the account PayingAccountOf gives; Book overwrites its
        // amount and outcome.
        BillDecision d{
            cardId,      bill.statement.closing,           bill.statement.due,
            bill.amount, PayingAccountOf(accounts, *card), ledger::CardBill::Outcome::Paid};
        const int row = table_->rowCount();
        table_->insertRow(row);
        // Cells made here can be selected but not edited. Only the amount cell keeps the default
        // flags, so it is the one value the user can change.
        auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return item;
        };
        auto* name = fixed(platform::FromCp932(card->name));
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Checked);
        table_->setItem(row, kCard, name);
        table_->setItem(row, kClosing, fixed(DateText(d.closing)));
        table_->setItem(row, kDue, fixed(DateText(d.due)));
        auto* amount =
            new QTableWidgetItem(QString::fromStdString(ledger::FormatNumber(d.amount, "#,0.##")));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, kAmount, amount);
        table_->setItem(row, kPaying, fixed(platform::FromCp932(accounts.NameOf(d.payingId))));
        // A decision is pushed only together with its row, so bills_[i] always belongs to row i,
        // which Book relies on.
        bills_.push_back(d);
    }
    if (table_->rowCount() > 0)
        table_->setCurrentCell(0, kAmount);
    table_->setFocus();
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
    return decided_;
}

void CardBillsDialog::Book() {
    std::vector<BillDecision> decisions = bills_;
    // Every row is read before decided_ is set. The first amount that AmountToStore refuses stops
    // the loop, puts the cursor on that cell and leaves the dialog open, so no partial list is
    // returned.
    for (size_t row = 0; row < decisions.size(); ++row) {
        const int r = static_cast<int>(row);
        const std::optional<QString> amount =
            platform::AmountToStore(table_->item(r, kAmount)->text());
        if (!amount) {
            note_->setText(QStringLiteral("請求額は数字で入力してください。"));
            table_->setCurrentCell(r, kAmount);
            return;
        }
        decisions[row].amount = ledger::AmountOrZero(amount->toStdString());
        // An unchecked row is returned as Skipped rather than left out, so the caller gets one
        // decision for each bill shown.
        decisions[row].outcome = table_->item(r, kCard)->checkState() == Qt::Checked
                                     ? ledger::CardBill::Outcome::Paid
                                     : ledger::CardBill::Outcome::Skipped;
    }
    decided_ = std::move(decisions);
    accept();
}

}  // namespace accounts
