/*
 * A dialog that turns a statement file (CSV or TSV) into rows of the book. Run loads the
 * remembered import data, fills the category, default and account pickers, and opens the file
 * picker. OpenStatement then parses the file and restores the mapping kept for its header, or
 * guesses one. After that, encoding, separator and header changes go through ReadAgain (parse
 * again), and column, sign, default and account changes go through MappingChanged. Both end in
 * BuildRows → FillTable → ShowSummary. The shared filling_ flag mutes signal handlers while the
 * code itself fills controls. Import copies the grid edits back with TakeEdits, asks once, writes
 * the checked rows, remembers the mapping and saves the import data.
 */
#include "statement/statementimportwindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "ledger/cp932.h"
#include "ledger/fileerror.h"
#include "ledger/numberformat.h"
#include "ledger/textfile.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"
#include "statement/statementformats.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace statement {
namespace {

// Order of the preview grid's columns; kColumns is their count and sizes the table. The kDate cell
// also carries each row's import check box, which the itemChanged handler, Space key and TakeEdits
// all read there.
enum Column { kDate, kCategory, kDescription, kAmount, kKind, kOther, kMemo, kState, kColumns };

// Each part is padded with zeros, to four digits for the year and two for month and day, so the
// text has a fixed width.
QString DateText(const ledger::Date& d) {
    return QStringLiteral("%1/%2/%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

// The 費目 cells are picked from the category list (with 振替 when the book has accounts),
// the 相手口座 cells from the accounts.
class CategoryDelegate : public QStyledItemDelegate {
public:
    // Parented to the table in the constructor, so it lives as long as the grid does.
    explicit CategoryDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // Run calls this for each book; the first list feeds 費目 cells, the second 相手口座 cells.
    void SetNames(QStringList names, QStringList accounts) {
        names_ = std::move(names);
        accounts_ = std::move(accounts);
    }
    // Only the 費目 and 相手口座 columns get a combo, which is not editable, so only listed names can be
    // picked; every other column keeps the default line editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != kCategory && index.column() != kOther)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(index.column() == kCategory ? names_ : accounts_);
        return combo;
    }
    // If the cell's text is not among the items, the combo keeps its first item selected.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // The picked text is stored as plain cell text; TakeEdits checks it against the category list
    // and accounts later.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QStringList names_;
    QStringList accounts_;
};

// "2列目 利用日: 2026/11/5, 2026/11/7 …": the column's heading and its first values, so that
// a column is picked by what it holds.
QString ColumnCaption(const StatementTable& t, int c) {
    // c counts from 0 but the caption counts from 1, so c = 1 gives "2列目".
    const auto column = static_cast<size_t>(c);
    QString caption = QStringLiteral("%1列目").arg(c + 1);
    // The heading is added only when the table has a header line and that line reaches this
    // column; it is cut to 12 characters.
    if (t.header && column < t.headerCells.size()) {
        const QString heading = QString::fromStdString(t.headerCells[column]).trimmed();
        if (!heading.isEmpty())
            caption += QLatin1Char(' ') + heading.left(12);
    }
    QStringList samples;
    // Takes at most three non-empty samples, each cut to 14 characters, from the first rows; rows
    // too short for the column are passed over.
    for (size_t r = 0; r < t.rows.size() && samples.size() < 3; ++r) {
        if (column < t.rows[r].size()) {
            const QString cell = QString::fromStdString(t.rows[r][column]).trimmed();
            if (!cell.isEmpty())
                samples << cell.left(14);
        }
    }
    // With no samples the caption is only the number and heading, with no colon.
    if (!samples.isEmpty())
        caption += QStringLiteral(": ") + samples.join(QStringLiteral(", ")) + QStringLiteral(" …");
    return caption;
}

// Used only for the three amounts of the balance-gap line in ShowSummary.
QString Money(ledger::Amount amount) {
    return QString::fromStdString(ledger::FormatNumber(amount, "#,##0"));
}

}  // namespace

// Builds and wires the controls only; no book or file is held until Run.
StatementImportWindow::StatementImportWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("明細取込"));
    setFont(platform::UiFont(12));
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    choose_ = new QPushButton(QStringLiteral("参照..."), this);
    // The item order must follow the Encoding values, because FillMappingControls and ReadAgain
    // cast between the index and the enum.
    encoding_ = new QComboBox(this);
    encoding_->addItems({QStringLiteral("自動"), QStringLiteral("Shift-JIS (CP932)"),
                         QStringLiteral("UTF-8"), QStringLiteral("UTF-8 (BOM付き)")});
    // Same rule as the encoding list: the index is cast to and from Separator.
    separator_ = new QComboBox(this);
    separator_->addItems(
        {QStringLiteral("自動"), QStringLiteral("カンマ"), QStringLiteral("タブ")});
    // 0 is shown as なし (no header line). The value mirrors statement_.headerLine and is set by
    // FillMappingControls.
    header_ = new QSpinBox(this);
    header_->setRange(0, 999);
    header_->setSpecialValueText(QStringLiteral("なし"));
    header_->setToolTip(QStringLiteral("見出しの行（それより前の行はとばします）"));
    // The label and combo are hidden by Run when the book has no active accounts.
    accountLabel_ = new QLabel(QStringLiteral("口座"), this);
    account_ = new QComboBox(this);
    balanceColumn_ = new QComboBox(this);
    dateColumn_ = new QComboBox(this);
    textColumn_ = new QComboBox(this);
    amountColumn_ = new QComboBox(this);
    outColumn_ = new QComboBox(this);
    inColumn_ = new QComboBox(this);
    categoryColumn_ = new QComboBox(this);
    // A checkable list, since several columns can be joined into the memo; item k stands for
    // column k.
    memoColumns_ = new QListWidget(this);
    memoColumns_->setMaximumHeight(70);
    // Index 0 means positiveIsExpense is true and index 1 means false; FillMappingControls and
    // MappingChanged depend on this order.
    sign_ = new QComboBox(this);
    sign_->addItems({QStringLiteral("プラスの金額が支出（カード）"),
                     QStringLiteral("マイナスの金額が支出（口座）")});
    expenseDefault_ = new QComboBox(this);
    incomeDefault_ = new QComboBox(this);
    // The header labels below must stay in the same order as Column.
    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("日付"), QStringLiteral("費目"),
                                       QStringLiteral("摘要"), QStringLiteral("金額"),
                                       QStringLiteral("区分"), QStringLiteral("相手口座"),
                                       QStringLiteral("メモ"), QStringLiteral("状態")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setTabKeyNavigation(false);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Every column but kState gets a width; kState, the last one, stretches to fill the rest.
    for (auto [column, width] : {std::pair{kDate, 110},
                                 {kCategory, 90},
                                 {kDescription, 160},
                                 {kAmount, 80},
                                 {kKind, 70},
                                 {kOther, 80},
                                 {kMemo, 90}})
        table_->setColumnWidth(column, width);
    // Run casts itemDelegate() back to CategoryDelegate, so this must stay the table's delegate.
    table_->setItemDelegate(new CategoryDelegate(table_));
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    importButton_ = new QPushButton(QStringLiteral("取り込む"), this);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    // With auto-default off, Enter never presses a focused button; importing is left to the button
    // click and Ctrl+Enter.
    for (QPushButton* b : {choose_, importButton_, closeButton_})
        b->setAutoDefault(false);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("ファイル"), this));
    file->addWidget(path_, 1);
    file->addWidget(choose_);
    file->addWidget(new QLabel(QStringLiteral("文字コード"), this));
    file->addWidget(encoding_);
    file->addWidget(new QLabel(QStringLiteral("区切り"), this));
    file->addWidget(separator_);
    auto* headerLabel = new QLabel(QStringLiteral("見出しの行"), this);
    headerLabel->setBuddy(header_);
    file->addWidget(headerLabel);
    file->addWidget(header_);
    accountLabel_->setBuddy(account_);
    file->addWidget(accountLabel_);
    file->addWidget(account_);
    // A grid of label/control pairs, four pairs to a row.
    auto* columns = new QGridLayout;
    // Exactly ten pairs; the loop below counts to 10 and must change with this list.
    const std::pair<const char16_t*, QWidget*> cells[] = {
        {u"日付", dateColumn_},          {u"摘要", textColumn_}, {u"金額", amountColumn_},
        {u"出金", outColumn_},           {u"入金", inColumn_},   {u"費目", categoryColumn_},
        {u"残高", balanceColumn_},       {u"符号", sign_},       {u"支出の既定", expenseDefault_},
        {u"収入の既定", incomeDefault_},
    };
    // The pickers show sample values; they must not widen the window past the screen.
    for (QComboBox* combo : {dateColumn_, textColumn_, amountColumn_, outColumn_, inColumn_,
                             categoryColumn_, balanceColumn_}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(16);
    }
    // Row k / 4, label at column (k % 4) * 2 and control just right of it; k = 9 (収入の既定) lands on
    // row 2, columns 2 and 3, leaving columns 4 to 7 of that row for the memo list.
    for (int k = 0; k < 10; ++k) {
        auto* label = new QLabel(QString::fromUtf16(cells[k].first), this);
        label->setBuddy(cells[k].second);
        columns->addWidget(label, k / 4, (k % 4) * 2);
        columns->addWidget(cells[k].second, k / 4, (k % 4) * 2 + 1);
    }
    // Columns 1, 3, 5 and 7 hold the controls; only they stretch, so labels keep their natural
    // width.
    for (int c = 1; c < 8; c += 2)
        columns->setColumnStretch(c, 1);
    auto* memoLabel = new QLabel(QStringLiteral("メモ"), this);
    memoLabel->setBuddy(memoColumns_);
    columns->addWidget(memoLabel, 2, 4);
    columns->addWidget(memoColumns_, 2, 5, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(importButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(columns);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(960, 600);

    platform::NameControls({
        {path_, "statementpath"},
        {choose_, "chooseFile"},
        {encoding_, "encoding"},
        {separator_, "separator"},
        {header_, "headerLine"},
        {account_, "statementAccount"},
        {balanceColumn_, "balanceColumn"},
        {dateColumn_, "dateColumn"},
        {textColumn_, "descriptionColumn"},
        {amountColumn_, "amountColumn"},
        {outColumn_, "withdrawalColumn"},
        {inColumn_, "depositColumn"},
        {categoryColumn_, "categoryColumn"},
        {memoColumns_, "memoColumns"},
        {sign_, "amountSign"},
        {expenseDefault_, "expenseDefault"},
        {incomeDefault_, "incomeDefault"},
        {table_, "previewgrid"},
        {summary_, "previewsummary"},
        {importButton_, "importButton"},
        {closeButton_, "closeButton"},
    });
    connect(choose_, &QPushButton::clicked, this, &StatementImportWindow::ChooseFile);
    connect(importButton_, &QPushButton::clicked, this, &StatementImportWindow::Import);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Encoding, separator and header changes need the file parsed again, so they go to ReadAgain
    // rather than MappingChanged.
    for (QComboBox* combo : {encoding_, separator_})
        connect(combo, &QComboBox::currentIndexChanged, this, &StatementImportWindow::ReadAgain);
    connect(header_, &QSpinBox::valueChanged, this, &StatementImportWindow::ReadAgain);
    // account_ is here too: the chosen account changes the preview and the balance check.
    for (QComboBox* combo :
         {dateColumn_, textColumn_, amountColumn_, outColumn_, inColumn_, categoryColumn_,
          balanceColumn_, sign_, expenseDefault_, incomeDefault_, account_})
        connect(combo, &QComboBox::currentIndexChanged, this,
                &StatementImportWindow::MappingChanged);
    // Checking a memo column arrives as itemChanged; FillMappingControls' own setCheckState calls
    // also fire it and are stopped by filling_.
    connect(memoColumns_, &QListWidget::itemChanged, this, &StatementImportWindow::MappingChanged);
    // A row checked or unchecked changes what the balance column is compared with.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // FillTable's setItem and setCheckState calls fire itemChanged as well, so filling_ skips
        // them. Only the kDate column carries checks, and the bound check keeps the row index
        // inside preview_.
        if (filling_ || item->column() != kDate ||
            static_cast<size_t>(item->row()) >= preview_.rows.size())
            return;
        preview_.rows[static_cast<size_t>(item->row())].checked = item->checkState() == Qt::Checked;
        ShowSummary();
    });
    // The keys of the preview: nothing is written by a stray key. Space checks or unchecks the
    // current row, Enter edits its cell, and only Ctrl+Enter (or the button) imports, after
    // saying what it will write.
    platform::DialogKeys::On(*this).Escape([this] { reject(); });
    platform::DialogKeys::On(*table_)
        .Key(Qt::Key_Space,
             [this] {
                 // With an empty table currentRow() is -1, item() gives null and the key does
                 // nothing.
                 if (QTableWidgetItem* check = table_->item(table_->currentRow(), kDate))
                     check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked
                                                                             : Qt::Checked);
             })
        .Enter([this] {
            if (table_->currentIndex().isValid())
                table_->edit(table_->currentIndex());
        });
    // Both the main Return key and the keypad Enter key, each with Ctrl; the window-wide context
    // lets the shortcut work from any child control.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* importKey = new QAction(this);
        importKey->setShortcut(keys);
        importKey->setShortcutContext(Qt::WindowShortcut);
        connect(importKey, &QAction::triggered, this, &StatementImportWindow::Import);
        addAction(importKey);
    }
    importButton_->setToolTip(QStringLiteral("取り込む (Ctrl+Enter)"));
}

// Returns result_, which stays empty unless Import wrote rows or failed partway. Returns nothing
// without showing the dialog when the import data cannot be loaded or no file is opened.
std::optional<ImportResult> StatementImportWindow::Run(book::Reading book,
                                                       std::filesystem::path importFile,
                                                       const ledger::Date& today,
                                                       AddCategory addCategory) {
    book_.emplace(std::move(book));
    addCategory_ = std::move(addCategory);
    importFile_ = std::move(importFile);
    today_ = today;
    // The dialog can be run more than once, so the result and the category history of an earlier
    // book are dropped; BuildRows rebuilds the history on demand.
    result_.reset();
    history_.reset();
    try {
        // Loaded before any control is touched, so a failure leaves the dialog as it was.
        imports_ = ImportBook::Load(importFile_);
        learnt_ = imports_.Learnt();
    } catch (const ledger::FileError& e) {
        prompts_.Error(parentWidget(),
                       platform::FileErrorText(QStringLiteral("import.dat を読み込めません。"), e));
        return std::nullopt;
    }
    // bytes_ may still hold the previous file here, so without filling_ the combo changes below
    // would run MappingChanged against the old data.
    filling_ = true;
    QStringList names;
    expenseDefault_->clear();
    incomeDefault_->clear();
    // names keeps category order for the 費目 editor; each category also goes to the income or the
    // expense default combo, with its index as item data.
    for (int k = 0; k < book_->categories.size(); ++k) {
        const QString name = platform::FromCp932(book_->categories.Name(k));
        names << name;
        (book_->categories.IsIncome(k) ? incomeDefault_ : expenseDefault_)->addItem(name, k);
    }
    // findData gives -1 when DefaultIncome is not in the combo, and max turns that into the first
    // item; the expense default is left on its first item after the refill.
    incomeDefault_->setCurrentIndex(
        std::max(0, incomeDefault_->findData(DefaultIncome(book_->categories))));
    // The accounts a statement can be of, and a transfer's other side.
    account_->clear();
    QStringList accountNames;
    // The transfer name and the account names are offered only with active accounts; closed
    // accounts appear in neither the statement account combo nor the 相手口座 editor.
    if (AccountsActive()) {
        names << platform::FromCp932(ledger::TransferCategory());
        for (const ledger::Account& a : book_->accounts.Accounts()) {
            if (a.closed)
                continue;
            account_->addItem(platform::FromCp932(a.name), a.id);
            accountNames << platform::FromCp932(a.name);
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{accountLabel_, account_})
        w->setVisible(AccountsActive());
    table_->setColumnHidden(kOther, !AccountsActive());
    // 雑収入 is offered too where the list lacks it: a deposit may need it.
    if (book_->categories.ExactIndex(OtherIncomeCategory()) < 0)
        names << platform::FromCp932(OtherIncomeCategory());
    static_cast<CategoryDelegate*>(table_->itemDelegate())->SetNames(names, accountNames);
    balances_ = ledger::AccountBalances();
    filling_ = false;
    // The file first: a statement of a known bank is then one Enter away.
    bytes_.clear();
    statement_ = StatementTable{};
    preview_ = Preview{};
    path_->clear();
    FillTable();
    ChooseFile();
    if (bytes_.empty())
        return std::nullopt;
    // Centres the dialog on its parent's geometry.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    // The keyboard starts in the preview, on its first row: not on 取り込む, where Space
    // would write every row at once.
    table_->setFocus();
    if (table_->rowCount() > 0)
        table_->setCurrentCell(0, kDate);
    // result_ is set only by Import, so closing with 閉じる or Escape returns nothing.
    prompts_.RunDialog(*this);
    return result_;
}

// Also run by 参照...; a cancelled pick keeps the file already open.
void StatementImportWindow::ChooseFile() {
    platform::FolderMemory& folders = prompts_.Folders();
    const QString path =
        prompts_.OpenFile(this, QStringLiteral("明細ファイルを選ぶ"),
                          QStringLiteral("CSVファイル (*.csv *.txt *.tsv);;すべてのファイル (*)"),
                          folders.StartFolder(platform::FilePurpose::Statement));
    if (path.isEmpty())
        return;
    // The folder is remembered before the file is checked, so even a refused file's folder is
    // offered next time.
    folders.Remember(platform::FilePurpose::Statement, path, false);
    OpenStatement(path);
}

void StatementImportWindow::OpenStatement(const QString& path) {
    // A file too large is refused before it is read.
    const QFileInfo info(path);
    // Checked through QFileInfo against kMaxStatementBytes, so an oversized file is never loaded
    // into memory.
    if (info.size() > static_cast<qint64>(kMaxStatementBytes)) {
        prompts_.Error(this, QStringLiteral("明細ファイルが大きすぎます（16MBまで）。\n\n") + path);
        return;
    }
    std::optional<std::string> bytes;
    try {
        // A missing file comes back as no value (handled below); other read failures arrive as
        // FileError.
        bytes = ledger::ReadWholeFile(QFile::encodeName(path).toStdString());
    } catch (const ledger::FileError& e) {
        prompts_.Error(
            this, platform::FileErrorText(QStringLiteral("明細ファイルを読み込めません。"), e));
        return;
    }
    if (!bytes) {
        prompts_.Error(this, QStringLiteral("明細ファイルがありません。\n\n") + path);
        return;
    }
    // ReadStatement gives either a parsed table or an error text. On any failure here bytes_ and
    // statement_ still hold the earlier file.
    auto read = ReadStatement(*bytes);
    if (auto* why = std::get_if<std::string>(&read)) {
        prompts_.Error(this, QString::fromStdString(*why) + QStringLiteral("\n\n") + path);
        return;
    }
    // The new bytes and table replace the old ones only after the parse succeeds.
    bytes_ = std::move(*bytes);
    statement_ = std::get<StatementTable>(std::move(read));
    path_->setText(path);
    // The mapping used last time for this header line, else a guess.
    const std::optional<ImportBook::Remembered> remembered =
        imports_.Find(ImportBook::KeyOf(statement_));
    if (remembered) {
        // The file is parsed again only if something other than automatic was remembered (a
        // headerLine below 0 means automatic); if that parse fails, the automatic table is kept
        // without a message.
        if (remembered->encoding != Encoding::Auto || remembered->separator != Separator::Auto ||
            remembered->headerLine >= 0) {
            auto again = ReadStatement(
                bytes_, {remembered->encoding, remembered->separator,
                         remembered->headerLine >= 0 ? std::optional(remembered->headerLine)
                                                     : std::nullopt});
            if (auto* table = std::get_if<StatementTable>(&again))
                statement_ = std::move(*table);
        }
        mapping_ = remembered->mapping;
    } else {
        mapping_ = GuessMapping(statement_, book_->categories);
    }
    // Tells ReadAgain to keep the header line fixed instead of finding it again.
    headerByHand_ = remembered && remembered->headerLine >= 0;
    // FillMappingControls sets and clears filling_ itself, so the defaults and account below need
    // their own filling_ block.
    FillMappingControls();
    filling_ = true;
    if (remembered) {
        expenseDefault_->setCurrentIndex(
            std::max(0, expenseDefault_->findData(remembered->defaults.expense)));
        incomeDefault_->setCurrentIndex(
            std::max(0, incomeDefault_->findData(remembered->defaults.income)));
    }
    if (AccountsActive()) {
        // The remembered account is used only if the book still has it; otherwise ProposeAccount
        // picks one from the table, the mapping, the accounts and the file name.
        const int proposed = remembered && book_->accounts.Find(remembered->account)
                                 ? remembered->account
                                 : ProposeAccount(statement_, mapping_, book_->accounts,
                                                  QFileInfo(path).fileName().toStdString());
        account_->setCurrentIndex(std::max(0, account_->findData(proposed)));
    }
    filling_ = false;
    // The rows are built once, after every control holds its final value.
    BuildRows();
}

// Pushes statement_ and mapping_ into the controls; the enum values are cast straight to combo
// indexes.
void StatementImportWindow::FillMappingControls() {
    filling_ = true;
    encoding_->setCurrentIndex(static_cast<int>(statement_.encoding));
    separator_->setCurrentIndex(static_cast<int>(statement_.separator));
    header_->setValue(statement_.headerLine);
    const std::pair<QComboBox*, int> roles[] = {
        {dateColumn_, mapping_.date},       {textColumn_, mapping_.description},
        {amountColumn_, mapping_.amount},   {outColumn_, mapping_.withdrawal},
        {inColumn_, mapping_.deposit},      {categoryColumn_, mapping_.category},
        {balanceColumn_, mapping_.balance},
    };
    // Each picker is rebuilt with （なし） (data -1) first and then one item per column, with its
    // index as data. A mapped column of -1 selects （なし）, and so does a column the table no longer
    // has, through max(0, -1).
    for (const auto& [combo, column] : roles) {
        combo->clear();
        combo->addItem(QStringLiteral("（なし）"), -1);
        for (int c = 0; c < statement_.columns; ++c)
            combo->addItem(ColumnCaption(statement_, c), c);
        combo->setCurrentIndex(std::max(0, combo->findData(column)));
    }
    memoColumns_->clear();
    // One checkable item per column, in column order, checked when the column is in mapping_.memo;
    // MappingChanged relies on item index equalling column index.
    for (int c = 0; c < statement_.columns; ++c) {
        auto* item = new QListWidgetItem(ColumnCaption(statement_, c), memoColumns_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(std::count(mapping_.memo.begin(), mapping_.memo.end(), c)
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
    sign_->setCurrentIndex(mapping_.positiveIsExpense ? 0 : 1);
    filling_ = false;
}

// Runs for encoding, separator and header changes; does nothing while controls are being filled or
// before a file is open.
void StatementImportWindow::ReadAgain() {
    if (filling_ || bytes_.empty())
        return;
    ReadOptions options;
    options.encoding = static_cast<Encoding>(encoding_->currentIndex());
    options.separator = static_cast<Separator>(separator_->currentIndex());
    // The header is found again unless the user moved it.
    headerByHand_ = headerByHand_ || header_->value() != statement_.headerLine;
    if (headerByHand_)
        options.headerLine = header_->value();
    // On failure statement_ and the mapping keep the earlier table; only the message is shown.
    auto read = ReadStatement(bytes_, options);
    if (auto* why = std::get_if<std::string>(&read)) {
        prompts_.Error(this, QString::fromStdString(*why));
        return;
    }
    const int columnsBefore = statement_.columns;
    const int headerBefore = statement_.headerLine;
    statement_ = std::get<StatementTable>(std::move(read));
    // The mapping is guessed again only when the column count or header line changed; switching
    // only the encoding of the same layout keeps the user's column picks.
    if (statement_.columns != columnsBefore || statement_.headerLine != headerBefore)
        mapping_ = GuessMapping(statement_, book_->categories);
    FillMappingControls();
    BuildRows();
}

// Reads every mapping control back into mapping_; each combo's data is a column index or -1 for
// （なし）.
void StatementImportWindow::MappingChanged() {
    if (filling_ || bytes_.empty())
        return;
    mapping_.date = dateColumn_->currentData().toInt();
    mapping_.description = textColumn_->currentData().toInt();
    mapping_.amount = amountColumn_->currentData().toInt();
    mapping_.withdrawal = outColumn_->currentData().toInt();
    mapping_.deposit = inColumn_->currentData().toInt();
    mapping_.category = categoryColumn_->currentData().toInt();
    mapping_.balance = balanceColumn_->currentData().toInt();
    mapping_.memo.clear();
    // List row c is column c, because FillMappingControls adds the items in column order.
    for (int c = 0; c < memoColumns_->count(); ++c) {
        if (memoColumns_->item(c)->checkState() == Qt::Checked)
            mapping_.memo.push_back(c);
    }
    mapping_.positiveIsExpense = sign_->currentIndex() == 0;
    BuildRows();
}

// False before Run has loaded a book.
bool StatementImportWindow::AccountsActive() const {
    return book_ && book_->accounts.Active();
}

// The preview is rebuilt from the statement each time, so cell edits and unchecked rows in the
// grid are lost on any mapping or account change; TakeEdits reads them only at Import.
void StatementImportWindow::BuildRows() {
    preview_ = Preview{};
    gap_.reset();
    // Without a usable mapping the grid is emptied and this prompt replaces the summary;
    // ShowSummary returns early in that case, so it stays.
    if (!mapping_.Usable()) {
        FillTable();
        summary_->setText(QStringLiteral("日付と金額（または出金・入金）の列を選んでください。"));
        return;
    }
    try {
        // Built once per Run and reused by every later rebuild.
        if (!history_)
            history_ = CategoryHistory::FromBook(book_->store, book_->categories, today_);
        KnownRows known;
        BookEntries entries;
        // Without a span from the mapped dates, known and entries stay empty and only the earlier
        // imports are compared.
        if (const auto span = SpanOf(statement_, mapping_)) {
            known.AddBook(book_->store, span->first, span->second);
            // The days around the statement's for doubles a few days off, and the months
            // before it for the purchase a refund returns.
            entries = BookEntries::Read(book_->store, span->first.AddMonths(-3),
                                        span->second.AddDays(kDoubleDays));
        }
        // Rows from earlier imports are known too, so they count as duplicates.
        imports_.AddTo(known);
        // Without active accounts every row belongs to kFirstId.
        const int account =
            AccountsActive() ? account_->currentData().toInt() : ledger::AccountBook::kFirstId;
        preview_ = BuildPreview(statement_, mapping_,
                                {.categories = book_->categories,
                                 .history = *history_,
                                 .known = known,
                                 .defaults = {expenseDefault_->currentData().toInt(),
                                              incomeDefault_->currentData().toInt()},
                                 .learnt = &learnt_,
                                 .accounts = AccountsActive() ? &book_->accounts : nullptr,
                                 .account = account,
                                 .entries = &entries});
    } catch (const ledger::FileError& e) {
        // preview_ is assigned only when BuildPreview succeeds, so after this error the grid shows
        // no rows.
        prompts_.Error(this,
                       platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
    }
    FillTable();
}

void StatementImportWindow::FillTable() {
    // filling_ stops the itemChanged handler from copying half-built check states into preview_;
    // updates are off while all items are created.
    filling_ = true;
    table_->setUpdatesEnabled(false);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(preview_.rows.size()));
    const auto readOnly = [](QTableWidgetItem* item) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (int r = 0; r < table_->rowCount(); ++r) {
        const PreviewRow& row = preview_.rows[static_cast<size_t>(r)];
        // -1 when no book is loaded or the category is not in the list; the kind below then cannot
        // be 収入.
        const int position = book_ ? book_->categories.CategoryIndex(row.category) : -1;
        auto* date = new QTableWidgetItem(DateText(row.date));
        date->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        date->setToolTip(QStringLiteral("明細の%1行目").arg(row.line));
        table_->setItem(r, kDate, date);
        table_->setItem(r, kCategory, new QTableWidgetItem(platform::FromCp932(row.category)));
        table_->setItem(r, kDescription,
                        new QTableWidgetItem(platform::FromCp932(row.description)));
        auto* amount = new QTableWidgetItem(QString::fromStdString(row.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, kAmount, amount);
        const bool transfer = ledger::IsTransfer(row.category);
        // Picked in order: transfer (its direction from row.in), an income category still to be
        // added, an income category in the list, a negative amount as a refund, and expense
        // otherwise. A non-income category with amount "-500" shows 返金.
        const QString kind =
            transfer          ? (row.in ? QStringLiteral("振替入") : QStringLiteral("振替出"))
            : row.newCategory ? QStringLiteral("収入（新）")
            : position >= 0 && book_->categories.IsIncome(position) ? QStringLiteral("収入")
            : row.amount.starts_with('-')                           ? QStringLiteral("返金")
                                                                    : QStringLiteral("支出");
        table_->setItem(r, kKind, readOnly(new QTableWidgetItem(kind)));
        // row.other of 0 means no other account, shown as an empty cell.
        table_->setItem(
            r, kOther,
            new QTableWidgetItem(row.other ? platform::FromCp932(book_->accounts.NameOf(row.other))
                                           : QString()));
        table_->setItem(r, kMemo, new QTableWidgetItem(platform::FromCp932(row.memo)));
        QString stateText;
        // An exact duplicate takes precedence over a possible match; either one is shown in red.
        if (row.duplicate)
            stateText = QStringLiteral("重複");
        else if (!row.match.empty())
            stateText = QStringLiteral("重複の可能性: ") + platform::FromCp932(row.match);
        auto* state = readOnly(new QTableWidgetItem(stateText));
        state->setToolTip(stateText);
        if (!stateText.isEmpty())
            state->setForeground(QColor(200, 30, 30));
        table_->setItem(r, kState, state);
    }
    table_->setUpdatesEnabled(true);
    // The current cell goes back to the first row after every rebuild.
    if (table_->rowCount() > 0)
        table_->setCurrentCell(0, kDate);
    filling_ = false;
    // Called after filling_ is cleared; it reads preview_ rather than the grid.
    ShowSummary();
}

void StatementImportWindow::ShowSummary() {
    // Leaves BuildRows' column prompt in place when the mapping is not usable.
    if (!mapping_.Usable())
        return;
    int duplicates = 0;
    int possible = 0;
    int transfers = 0;
    for (const PreviewRow& row : preview_.rows) {
        duplicates += row.duplicate ? 1 : 0;
        possible += row.match.empty() ? 0 : 1;
        transfers += ledger::IsTransfer(row.category) ? 1 : 0;
    }
    QStringList counts;
    // Only counts above zero appear: two duplicates and nothing else give "N行（重複 2行）".
    for (const auto& [caption, count] : {std::pair{QStringLiteral("重複"), duplicates},
                                         {QStringLiteral("重複の可能性"), possible},
                                         {QStringLiteral("振替"), transfers}}) {
        if (count > 0)
            counts << QStringLiteral("%1 %2行").arg(caption).arg(count);
    }
    QString text = QStringLiteral("%1行").arg(preview_.rows.size());
    if (!counts.isEmpty())
        text += QStringLiteral("（%1）").arg(counts.join(QStringLiteral("、")));
    // The balance column against the book, with the rows as they are checked now.
    gap_.reset();
    // The account is 0 without active accounts, so the balance check runs only when accounts are
    // active and a balance column is mapped.
    const int account = AccountsActive() ? account_->currentData().toInt() : 0;
    if (mapping_.balance >= 0 && account > 0) {
        try {
            // FirstBalanceGap asks this callback for the book balance on a date; the chosen
            // account is looked up in the map from At, and an account missing there counts as a
            // zero amount.
            gap_ = FirstBalanceGap(preview_, book_->categories, [&](const ledger::Date& d) {
                const std::map<int, ledger::Amount> at =
                    balances_.At(book_->store, book_->categories, book_->accounts, d);
                const auto found = at.find(account);
                return found == at.end() ? ledger::Amount() : found->second;
            });
        } catch (const ledger::FileError& e) {
            prompts_.Error(this,
                           platform::FileErrorText(QStringLiteral("データを読み込めません。"), e));
        }
        if (gap_) {
            // gap_->row indexes preview_.rows, the same rows the grid shows.
            const PreviewRow& row = preview_.rows[gap_->row];
            // The difference is statement minus book: a statement balance of 10,000 against a book
            // balance of 9,500 shows 差 500.
            text += QStringLiteral(
                        "\n残高が合いません: %1（明細の%2行目）明細 %3円、取込後の帳簿 "
                        "%4円、差 %5円")
                        .arg(DateText(row.date))
                        .arg(row.line)
                        .arg(Money(gap_->statement))
                        .arg(Money(gap_->book))
                        .arg(Money(gap_->statement - gap_->book));
        } else {
            text += QStringLiteral("\n残高は帳簿と合っています。");
        }
    }
    QStringList skipped;
    // The lines before the header are shown as a single range, from the first skipped line to the
    // last.
    if (!statement_.skippedLines.empty()) {
        skipped << QStringLiteral("%1–%2行目（見出しの前）")
                       .arg(statement_.skippedLines.front())
                       .arg(statement_.skippedLines.back());
    }
    // At most eight unreadable lines are listed with their reasons; the rest are only counted, so
    // 11 such lines show eight and then ほか3行.
    for (size_t k = 0; k < preview_.unreadable.size() && k < 8; ++k) {
        skipped << QStringLiteral("%1行目（%2）")
                       .arg(preview_.unreadable[k].line)
                       .arg(QString::fromStdString(preview_.unreadable[k].reason));
    }
    if (preview_.unreadable.size() > 8)
        skipped << QStringLiteral("ほか%1行").arg(preview_.unreadable.size() - 8);
    if (!skipped.isEmpty())
        text += QStringLiteral("\nとばす行: ") + skipped.join(QStringLiteral("、"));
    summary_->setText(text);
}

// Copies the grid back into preview_. Only checked rows are checked and converted; unchecked rows
// get just their flag. It stops at the first bad row, moves the cursor to the bad cell and shows
// why; rows before it are already updated.
bool StatementImportWindow::TakeEdits() {
    const QString transferName = platform::FromCp932(ledger::TransferCategory());
    for (int r = 0; r < table_->rowCount(); ++r) {
        PreviewRow& row = preview_.rows[static_cast<size_t>(r)];
        row.checked = table_->item(r, kDate)->checkState() == Qt::Checked;
        if (!row.checked)
            continue;
        auto refuse = [&](int column, const QString& what) {
            table_->setCurrentCell(r, column);
            prompts_.Error(this, QStringLiteral("明細の%1行目: %2").arg(row.line).arg(what));
            return false;
        };
        const std::optional<ledger::Date> date =
            ParseStatementDate(table_->item(r, kDate)->text().toStdString());
        if (!date)
            return refuse(kDate, QStringLiteral("日付を読めません"));
        const std::optional<std::string> amount =
            ParseStatementAmount(table_->item(r, kAmount)->text().toStdString());
        if (!amount)
            return refuse(kAmount, QStringLiteral("金額を数字で入力してください"));
        // A transfer is recognised by the 費目 text equalling the transfer category's name.
        const bool transfer = table_->item(r, kCategory)->text() == transferName;
        if (transfer && AccountsActive()) {
            // A transfer moves a positive amount between the statement's account and another.
            const ledger::Account* other =
                book_->accounts.FindByName(platform::ToCp932(table_->item(r, kOther)->text()));
            // The other account must be found by name and must not be the statement's own account.
            if (!other || other->id == account_->currentData().toInt())
                return refuse(kOther, QStringLiteral("振替の相手口座を選んでください"));
            // ParseStatementAmount's text starts with '-' for a negative amount, which a transfer
            // may not have.
            if (amount->front() == '-')
                return refuse(kAmount, QStringLiteral("振替の金額は0以上の数字で入力してください"));
            row.category = ledger::TransferCategory();
            row.other = other->id;
        } else {
            try {
                // ToCp932 throws Cp932Error for text Shift-JIS cannot hold; that is reported as an
                // unknown category.
                const std::string category = platform::ToCp932(table_->item(r, kCategory)->text());
                const int position = book_->categories.CategoryIndex(category);
                row.other = 0;
                // Only OtherIncomeCategory may be missing from the list; it is marked as new and
                // added during Import. For a listed category, the list's own name for that index
                // is stored.
                row.newCategory = position < 0 && category == OtherIncomeCategory();
                if (position < 0 && !row.newCategory)
                    return refuse(kCategory, QStringLiteral("費目リストにない費目です"));
                row.category = row.newCategory ? category : book_->categories.Name(position);
            } catch (const ledger::Cp932Error&) {
                return refuse(kCategory, QStringLiteral("費目リストにない費目です"));
            }
        }
        try {
            // A failure in either the description or the memo is reported on the description cell.
            row.description = platform::ToCp932(table_->item(r, kDescription)->text());
            row.memo = platform::ToCp932(table_->item(r, kMemo)->text());
        } catch (const ledger::Cp932Error&) {
            return refuse(kDescription, QStringLiteral("Shift-JISで書けない文字があります"));
        }
        // The date and amount are stored only after every check on the row has passed.
        row.date = *date;
        row.amount = *amount;
    }
    return true;
}

// Does nothing before a file is open; also reached by Ctrl+Enter.
void StatementImportWindow::Import() {
    if (bytes_.empty())
        return;
    if (!TakeEdits())
        return;
    if (std::none_of(preview_.rows.begin(), preview_.rows.end(),
                     [](const PreviewRow& row) { return row.checked; })) {
        prompts_.Error(this, QStringLiteral("取り込む行がありません。"));
        return;
    }
    // Once, with what will be written where: "8行を取り込みます（11月 5行、12月 3行）".
    std::map<int, int> byMonth;
    int checked = 0;
    for (const PreviewRow& row : preview_.rows) {
        if (!row.checked)
            continue;
        ++checked;
        ++byMonth[row.date.year * 100 + row.date.month];
    }
    QStringList months;
    const bool years =
        !byMonth.empty() && byMonth.begin()->first / 100 != byMonth.rbegin()->first / 100;
    for (const auto& [yyyymm, count] : byMonth) {
        months << (years ? QStringLiteral("%1年%2月 %3行").arg(yyyymm / 100).arg(yyyymm % 100)
                         : QStringLiteral("%1月 %2行").arg(yyyymm % 100))
                      .arg(count);
    }
    // Any answer but Yes writes nothing and returns the keyboard to the grid.
    if (prompts_.Message(this, QStringLiteral("明細取込"),
                         QStringLiteral("%1行を取り込みます（%2）。よろしいですか？")
                             .arg(checked)
                             .arg(months.join(QStringLiteral("、"))),
                         platform::Prompts::Icon::Question,
                         platform::Prompts::Buttons::YesNo) != platform::Prompts::Answer::Yes) {
        table_->setFocus();
        return;
    }
    // An income category the rows need is added first, so that they are counted.
    if (std::any_of(preview_.rows.begin(), preview_.rows.end(),
                    [](const PreviewRow& row) { return row.checked && row.newCategory; })) {
        // addCategory_ returns a failure text or nothing; without a callback a failure is assumed
        // and no row is written.
        if (const std::optional<QString> failure =
                addCategory_ ? addCategory_(OtherIncomeCategory(), true)
                             : std::optional(QStringLiteral("費目を追加できません。"))) {
            prompts_.Error(this, *failure);
            return;
        }
    }
    ImportResult result;
    try {
        // Writes the checked rows into the store; the statement's account is kFirstId when
        // accounts are not active.
        result = ImportRows(
            book_->store, preview_, imports_, AccountsActive() ? &book_->accounts : nullptr,
            AccountsActive() ? account_->currentData().toInt() : ledger::AccountBook::kFirstId);
    } catch (const ledger::FileError& e) {
        prompts_.Error(this, platform::FileErrorText(QStringLiteral("取り込めませんでした。"), e));
        result_ = ImportResult{};  // days written before the failure are on the page
        return;
    }
    result_ = result;
    // Kept under the current table's key. The header line is stored only when set by hand (-1
    // otherwise), so the next file of this kind has its header found again.
    imports_.Remember(
        ImportBook::KeyOf(statement_),
        {mapping_,
         statement_.encoding,
         statement_.separator,
         {expenseDefault_->currentData().toInt(), incomeDefault_->currentData().toInt()},
         AccountsActive() ? account_->currentData().toInt() : 0,
         headerByHand_ ? statement_.headerLine : -1});
    QString text =
        QStringLiteral("%1行を取り込みました。\n重複としてとばした行: %2行\n読めない行: %3行")
            .arg(result.imported)
            .arg(result.duplicatesSkipped)
            .arg(result.unreadable);
    if (result.possibleSkipped > 0)
        text += QStringLiteral("\n重複の可能性でとばした行: %1行").arg(result.possibleSkipped);
    if (result.notChosen > 0)
        text += QStringLiteral("\nチェックを外した行: %1行").arg(result.notChosen);
    // The rows are already written, so a failed save is added to the report rather than stopping.
    try {
        imports_.Save(importFile_);
    } catch (const ledger::FileError& e) {
        text += QStringLiteral("\n\n") +
                platform::FileErrorText(
                    QStringLiteral(
                        "import.dat を保存できませんでした（次の取込で重複を見分けられません）。"),
                    e);
    }
    prompts_.Message(this, QStringLiteral("明細取込"), text, platform::Prompts::Icon::Information,
                     platform::Prompts::Buttons::Ok);
    // Closes the dialog; Run then returns result_.
    accept();
}

}  // namespace statement
