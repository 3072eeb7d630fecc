/*
 * Shows every account's balance in a table and lets the user reconcile one against a typed real
 * balance or open its register. Run loads a book reading and balances, Fill builds one row per
 * account plus a bold total row, and the row's first cell carries the account id that AccountOfRow
 * reads back for Reconcile and OpenRegister. Reconcile books any difference through a category
 * (added first if missing), then saves a copy of the account book with the reconciled date.
 * AccountRegisterDialog lists one account's entries over a chosen span of whole months and, for a
 * card, its statements. Choosing a register line closes both dialogs and returns its place to the
 * caller.
 */
#include "accounts/accountbalanceswindow.h"

#include "accounts/accounttable.h"
#include "accounts/reconcile.h"
#include "ledger/accountingmonth.h"
#include "ledger/fileerror.h"
#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/dialogkeys.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"
#include "reports/accountregister.h"
#include "reports/cardbills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

// Balances go through FormatBalance and come back as UTF-8, while flows in the register and totals
// use Plain's fixed "#,0.##" pattern.
QString Money(ledger::Amount amount) {
    return platform::FromUtf8(ledger::FormatBalance(amount));
}

QString Plain(ledger::Amount amount) {
    return QString::fromStdString(ledger::FormatNumber(amount, "#,0.##"));
}

QString DateText(const ledger::Date& date) {
    return QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day);
}

// No ItemIsEditable flag, so cells can be selected for keyboard navigation but never edited; right
// alignment is for amount columns.
QTableWidgetItem* Cell(const QString& text, bool right = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Tab navigation is turned off so that Tab leaves the table for the next control instead of moving
// between cells; whole single rows are the unit of selection that currentRow relies on.
QTableWidget* MakeTable(QWidget* parent, const QStringList& captions) {
    auto* table = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    table->setHorizontalHeaderLabels(captions);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(22);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

}  // namespace

AccountBalancesWindow::AccountBalancesWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("口座残高"));
    setFont(platform::UiFont(12));
    table_ = MakeTable(this, {QStringLiteral("口座"), QStringLiteral("種類"),
                              QStringLiteral("残高"), QStringLiteral("今月の入金"),
                              QStringLiteral("今月の出金"), QStringLiteral("残高確認日")});
    table_->setAccessibleName(QStringLiteral("口座ごとの残高"));
    // One width per caption; the loop count must follow if a column is added or removed.
    const int widths[] = {140, 120, 110, 100, 100, 90};
    for (int c = 0; c < 6; ++c)
        table_->setColumnWidth(c, widths[c]);
    auto* realCaption = new QLabel(QStringLiteral("実際の残高(&K):"), this);
    realBalance_ = new QLineEdit(this);
    realBalance_->setAccessibleName(QStringLiteral("実際の残高"));
    realBalance_->setAlignment(Qt::AlignRight);
    realCaption->setBuddy(realBalance_);
    reconcileButton_ = new QPushButton(QStringLiteral("残高確認"), this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    // Without auto-default a focused button would take Enter as the dialog's default, and the
    // DialogKeys Enter handler below would never decide between reconciling and opening the
    // register.
    for (QPushButton* b : {reconcileButton_, closeButton_})
        b->setAutoDefault(false);

    auto* reconcileRow = new QHBoxLayout;
    reconcileRow->addWidget(realCaption);
    reconcileRow->addWidget(realBalance_);
    reconcileRow->addWidget(reconcileButton_);
    reconcileRow->addStretch(1);
    reconcileRow->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Enter で口座の明細を開きます。実際の残高を入れて「残高確認」を押すと、"
                       "差額をこの日に記帳できます。"),
        this));
    layout->addWidget(table_, 1);
    layout->addLayout(reconcileRow);
    layout->addWidget(note_);
    resize(720, 380);

    // Object names let the controls be found by name; the register dialog is found the same way
    // through its own object name.
    platform::NameControls({
        {table_, kTable},
        {realBalance_, kRealBalance},
        {reconcileButton_, kReconcileButton},
        {note_, kNote},
        {closeButton_, kCloseButton},
    });
    connect(reconcileButton_, &QPushButton::clicked, this, &AccountBalancesWindow::Reconcile);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { OpenRegister(); });
    platform::DialogKeys::On(*this).Escape([this] { reject(); }).Enter([this] {
        // The dialog's focus child, active or not: Enter belongs to where the keys go.
        if (focusWidget() == realBalance_)
            Reconcile();
        else
            OpenRegister();
    });
}

// Each call starts afresh: the reading is moved into book_, earlier results and notes are cleared,
// and the first row is selected so Enter works at once. result_ is filled by OpenRegister or
// Reconcile while the dialog runs.
AccountBalancesWindow::Result AccountBalancesWindow::Run(book::Reading book,
                                                         ledger::AccountBalances& balances,
                                                         const ledger::Date& pageDate,
                                                         SaveAccounts saveAccounts,
                                                         AddCategory addCategory) {
    book_.emplace(std::move(book));
    balances_ = &balances;
    pageDate_ = pageDate;
    saveAccounts_ = std::move(saveAccounts);
    addCategory_ = std::move(addCategory);
    result_ = {};
    note_->clear();
    realBalance_->clear();
    Fill();
    table_->setCurrentCell(0, 0);
    table_->setFocus();
    // Centres the dialog on its parent; with no parent the window keeps its own position.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
    return result_;
}

// Returns 0 for a row out of range or without a first cell. The total row's first cell has no
// UserRole data, and an empty QVariant converts to 0, so it yields 0 too.
int AccountBalancesWindow::AccountOfRow(int row) const {
    if (row < 0 || row >= table_->rowCount() || table_->item(row, 0) == nullptr)
        return 0;
    return table_->item(row, 0)->data(Qt::UserRole).toInt();
}

// A read failure is reported and the table is still built: with empty maps each balance falls back
// to the account's opening amount and each flow to zero.
void AccountBalancesWindow::Fill() {
    const ledger::AccountBook& accounts = book_->accounts;
    std::map<int, ledger::Amount> balances;
    std::map<int, ledger::AccountFlow> flows;
    try {
        balances = balances_->At(book_->store, book_->categories, accounts, pageDate_);
        // Flows cover the accounting month holding pageDate_, as the book's closing setting
        // defines it, not the calendar month.
        const ledger::AccountingMonth month = ledger::AccountingMonthOf(pageDate_, book_->closing);
        flows = balances_->Flows(book_->store, book_->categories, month.first, month.last);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
    }
    table_->setRowCount(0);
    ledger::Amount total;
    ledger::AccountFlow totalFlow;
    // Rows follow the order of Accounts(); AccountOfRow maps each row back through the id stored
    // on its first cell, never through the row number.
    for (const ledger::Account& a : accounts.Accounts()) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        QString name = platform::FromCp932(a.name);
        if (a.closed)
            name += QStringLiteral("（閉鎖）");
        auto* nameCell = Cell(name);
        nameCell->setData(Qt::UserRole, a.id);
        table_->setItem(row, 0, nameCell);
        table_->setItem(row, 1, Cell(KindName(a.kind)));
        const ledger::Amount balance = balances.count(a.id) ? balances.at(a.id) : a.opening;
        table_->setItem(row, 2, Cell(Money(balance), true));
        const ledger::AccountFlow flow = flows.count(a.id) ? flows.at(a.id) : ledger::AccountFlow{};
        table_->setItem(row, 3, Cell(Plain(flow.in), true));
        table_->setItem(row, 4, Cell(Plain(flow.out), true));
        table_->setItem(row, 5, Cell(a.reconciled ? DateText(*a.reconciled) : QString()));
        total += balance;
        totalFlow.in += flow.in;
        totalFlow.out += flow.out;
    }
    // 合計: what the household has, the cards' debt taken off (their balances are negative).
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, Cell(QStringLiteral("合計")));
    table_->setItem(row, 1, Cell(QString()));
    table_->setItem(row, 2, Cell(Money(total), true));
    table_->setItem(row, 3, Cell(Plain(totalFlow.in), true));
    table_->setItem(row, 4, Cell(Plain(totalFlow.out), true));
    table_->setItem(row, 5, Cell(QString()));
    QFont bold = table_->font();
    bold.setBold(true);
    // Every column of the total row received an item above, so item() is never null here.
    for (int c = 0; c < table_->columnCount(); ++c)
        table_->item(row, c)->setFont(bold);
}

void AccountBalancesWindow::OpenRegister() {
    // Zero means no account row is selected, the total row included, so Enter there does nothing.
    const int account = AccountOfRow(table_->currentRow());
    if (account == 0)
        return;
    // One register dialog is kept as a child and reused, so its chosen period survives between
    // openings.
    auto* dialog = findChild<AccountRegisterDialog*>(QStringLiteral("registerform"));
    if (dialog == nullptr) {
        dialog = new AccountRegisterDialog(prompts_, this);
        dialog->setObjectName(QStringLiteral("registerform"));
    }
    // A place means the user chose a line: it is handed back through result_ and this window
    // closes as well.
    if (std::optional<reports::EntryPlace> place =
            dialog->Run(*book_, *balances_, account, pageDate_)) {
        result_.place = place;
        accept();
    }
}

void AccountBalancesWindow::Reconcile() {
    const int row = table_->currentRow();
    const int id = AccountOfRow(row);
    const ledger::Account* account = book_->accounts.Find(id);
    if (account == nullptr) {
        note_->setText(QStringLiteral("残高を確認する口座を一覧で選んでください。"));
        table_->setFocus();
        return;
    }
    // AmountToStore yields nullopt for text it cannot read as an amount; focus then goes back to
    // the field.
    const std::optional<QString> typed = platform::AmountToStore(realBalance_->text());
    if (!typed) {
        note_->setText(QStringLiteral("実際の残高を数字で入力してください。"));
        realBalance_->setFocus();
        return;
    }
    ledger::Amount bookBalance;
    try {
        // The book balance is read again rather than taken from the table, so it reflects anything
        // booked since the last Fill.
        bookBalance =
            balances_->At(book_->store, book_->categories, book_->accounts, pageDate_).at(id);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        return;
    }
    const Reconciliation r =
        ReconcileAgainst(bookBalance, ledger::AmountOrZero(typed->toStdString()));
    const QString name = platform::FromCp932(account->name);
    // The reconciled date is set on a copy; book_->accounts changes only after saveAccounts_
    // succeeds. A matching balance still records the date.
    ledger::AccountBook accounts = book_->accounts;
    ledger::Account reconciled = *account;
    reconciled.reconciled = pageDate_;
    accounts.Update(reconciled);
    if (r.difference == ledger::Amount()) {
        note_->setText(QStringLiteral("%1 の残高は帳簿と一致しています（%2）。")
                           .arg(name, Money(bookBalance)));
    } else {
        const QString category = platform::FromCp932(r.category);
        // Declining leaves everything unchanged, the reconciled date included, since the copy is
        // dropped before saving.
        if (prompts_.Message(
                this, QStringLiteral("残高確認"),
                QStringLiteral("%1 の帳簿の残高は %2、実際の残高との差額は %3 です。\n\n"
                               "差額を「%4」として %5 に記帳しますか？")
                    .arg(name, Money(bookBalance), Money(r.difference), category,
                         DateText(pageDate_)),
                Icon::Question, Buttons::YesNo) != Answer::Yes) {
            return;
        }
        // A difference category the book lacks is created first, as income or expense per
        // r.income; a failure stops before anything is booked.
        if (book_->categories.CategoryIndex(r.category) < 0) {
            if (std::optional<QString> failure =
                    addCategory_(r.category, r.income, book_->categories)) {
                prompts_.Error(this, *failure);
                return;
            }
        }
        try {
            // Booking happens before the accounts are saved; result_.booked then tells the caller
            // that the store changed.
            BookDifference(book_->store, pageDate_, id, r);
        } catch (const ledger::FileError& e) {
            prompts_.Error(
                this, platform::FileErrorText(QStringLiteral("差額を記帳できませんでした。"), e));
            return;
        }
        result_.booked = true;
        note_->setText(QStringLiteral("差額 %1 を「%2」として記帳しました。")
                           .arg(Money(r.difference), category));
    }
    // saveAccounts_ returns failure text or nullopt; on failure the dialog keeps the old account
    // book, though a difference booked above stays booked.
    if (std::optional<QString> failure = saveAccounts_(accounts)) {
        prompts_.Error(this, *failure);
    } else {
        book_->accounts = accounts;
    }
    realBalance_->clear();
    Fill();
    // The table is rebuilt with the same accounts in the same order, so the same row selects the
    // same account again.
    table_->setCurrentCell(row, 0);
    table_->setFocus();
}

AccountRegisterDialog::AccountRegisterDialog(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setFont(platform::UiFont(12));
    title_ = new QLabel(this);
    title_->setFont(platform::UiFont(14, true));
    period_ = new QComboBox(this);
    // The item order matters: Step and Fill map index 0, 1 and 2 to 1, 3 and 12 months. Index 1
    // (three months) is the default.
    period_->addItems({QStringLiteral("1か月"), QStringLiteral("3か月"), QStringLiteral("1年")});
    period_->setCurrentIndex(1);
    period_->setAccessibleName(QStringLiteral("期間"));
    auto* periodCaption = new QLabel(QStringLiteral("期間(&P):"), this);
    periodCaption->setBuddy(period_);
    table_ =
        MakeTable(this, {QStringLiteral("日付"), QStringLiteral("費目"), QStringLiteral("摘要"),
                         QStringLiteral("入金"), QStringLiteral("出金"), QStringLiteral("残高"),
                         QStringLiteral("メモ")});
    table_->setAccessibleName(QStringLiteral("口座の明細"));
    const int widths[] = {90, 110, 140, 90, 90, 100, 120};
    for (int c = 0; c < 7; ++c)
        table_->setColumnWidth(c, widths[c]);
    auto* top = new QHBoxLayout;
    top->addWidget(title_, 1);
    top->addWidget(periodCaption);
    top->addWidget(period_);
    bills_ = new QLabel(this);
    bills_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addWidget(bills_);
    layout->addWidget(new QLabel(
        QStringLiteral("PageUp・PageDown で前後の期間、Enter でその日の家計簿を開きます。"), this));
    resize(780, 480);
    platform::NameControls(
        {{table_, kTable}, {period_, kPeriod}, {title_, kTitle}, {bills_, kBills}});
    // book_ is set only while Run is active, so a period change at any other time does not read a
    // reading that may be gone.
    connect(period_, &QComboBox::currentIndexChanged, this, [this] {
        if (book_)
            Fill();
    });
    // places_ runs parallel to the rows, so a row number indexes the place of its line directly.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(places_.size())) {
            chosen_ = places_[static_cast<size_t>(row)];
            accept();
        }
    });
    platform::DialogKeys::On(*this)
        .Escape([this] { reject(); })
        .Enter([this] {
            const int row = table_->currentRow();
            if (row >= 0 && row < static_cast<int>(places_.size())) {
                chosen_ = places_[static_cast<size_t>(row)];
                accept();
            }
        })
        .Key(Qt::Key_PageUp, [this] { Step(-1); })
        .Key(Qt::Key_PageDown, [this] { Step(1); });
}

// last_ becomes the last day of the month holding `around`; the shown span ends there. The reading
// must outlive the modal run, after which book_ is cleared.
std::optional<reports::EntryPlace> AccountRegisterDialog::Run(const book::Reading& book,
                                                              ledger::AccountBalances& balances,
                                                              int account,
                                                              const ledger::Date& around) {
    book_ = &book;
    balances_ = &balances;
    account_ = account;
    last_ = {around.year, around.month, ledger::DaysInMonth(around.year, around.month)};
    chosen_.reset();
    setWindowTitle(QStringLiteral("口座の明細"));
    Fill();
    table_->setFocus();
    prompts_.RunDialog(*this);
    book_ = nullptr;
    return chosen_;
}

// Moves the span by whole periods. With three months and last_ at the end of month 5, Step(-1)
// goes to day 1 of month 2 and then to that month's last day as DaysInMonth gives it.
void AccountRegisterDialog::Step(int periods) {
    const int months = period_->currentIndex() == 0 ? 1 : period_->currentIndex() == 1 ? 3 : 12;
    const ledger::Date month = ledger::Date{last_.year, last_.month, 1}.AddMonths(periods * months);
    last_ = {month.year, month.month, ledger::DaysInMonth(month.year, month.month)};
    Fill();
}

void AccountRegisterDialog::Fill() {
    const int months = period_->currentIndex() == 0 ? 1 : period_->currentIndex() == 1 ? 3 : 12;
    // The span is whole months ending at last_: with three months and last_ in month 5, first is
    // day 1 of month 3.
    const ledger::Date first = ledger::Date{last_.year, last_.month, 1}.AddMonths(1 - months);
    reports::Register reg;
    // On a read failure reg stays default-constructed, so the title shows its opening amount and
    // the table is left empty.
    try {
        reg = reports::AccountRegister(book_->store, book_->categories, book_->accounts, *balances_,
                                       account_, first, last_);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
    }
    title_->setText(QStringLiteral("%1　%2〜%3　繰越 %4")
                        .arg(platform::FromCp932(book_->accounts.NameOf(account_)), DateText(first),
                             DateText(last_), Money(reg.opening)));
    table_->setRowCount(0);
    places_.clear();
    for (const reports::RegisterLine& line : reg.lines) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        QString category = platform::FromCp932(line.category);
        // A transfer names the other account: money leaving this one is shown with "→", money
        // arriving with "←".
        if (line.otherAccount != 0) {
            const QString other = platform::FromCp932(book_->accounts.NameOf(line.otherAccount));
            category += line.change.IsNegative() ? QStringLiteral("→") + other
                                                 : QStringLiteral("←") + other;
        }
        table_->setItem(row, 0, Cell(DateText(line.place.day)));
        table_->setItem(row, 1, Cell(category));
        table_->setItem(row, 2, Cell(platform::FromCp932(line.description)));
        // A line's change fills exactly one of the two columns: positive changes under 入金,
        // negative ones negated under 出金.
        table_->setItem(row, 3,
                        Cell(line.change.IsNegative() ? QString() : Plain(line.change), true));
        table_->setItem(row, 4,
                        Cell(line.change.IsNegative() ? Plain(-line.change) : QString(), true));
        table_->setItem(row, 5, Cell(Money(line.balance), true));
        table_->setItem(row, 6, Cell(platform::FromCp932(line.memo)));
        places_.push_back(line.place);
    }
    // The last row is selected so that the view starts at the end of the span.
    if (table_->rowCount() > 0)
        table_->setCurrentCell(table_->rowCount() - 1, 0);

    // A card: the statements that closed in the period, what each asked and whether it was
    // paid.
    QStringList bills;
    const ledger::Account* card = book_->accounts.Find(account_);
    if (card != nullptr && card->IsCard()) {
        try {
            // Statements are asked for up to last_, and those closing before the span's first day
            // are skipped, so only statements closed inside the span are listed.
            for (const reports::CardBillDue& bill : reports::CardBills(
                     book_->store, book_->categories, book_->accounts, *balances_, *card, last_)) {
                if (bill.statement.closing < first)
                    continue;
                // With no recorded bill the statement counts as unpaid; a recorded one is either
                // paid or, for any other outcome, shown as passed over.
                QString state = QStringLiteral("未払い");
                if (bill.recorded != nullptr)
                    state = bill.recorded->outcome == ledger::CardBill::Outcome::Paid
                                ? QStringLiteral("支払済")
                                : QStringLiteral("見送り");
                bills << QStringLiteral("%1締め %2（%3払い %4）")
                             .arg(DateText(bill.statement.closing), Money(bill.amount),
                                  DateText(bill.statement.due), state);
            }
        } catch (const ledger::FileError&) {
            // The table above has said it.
        }
    }
    // The label is hidden when there are no statements, so accounts other than cards show no empty
    // line.
    bills_->setText(bills.isEmpty() ? QString()
                                    : QStringLiteral("請求：") + bills.join(QStringLiteral("　")));
    bills_->setVisible(!bills.isEmpty());
}

}  // namespace accounts
