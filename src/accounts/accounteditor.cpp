/*
 * Shows the account book as an editable grid over a private copy, accounts_, which reaches the
 * caller only through the save function given to Edit. Edit resets the state and runs the dialog.
 * CellDelegate opens a list or a line for a cell and hands the finished text to AcceptCell, which
 * has SetCell from the account table change accounts_ and then refills the grid from it. Each row
 * command first calls FinishEditing, so an open editor is committed or refused before rows change.
 * Escape, the cancel button and reject all end in CloseByEscape, which asks before edits are
 * dropped.
 */
#include "accounts/accounteditor.h"

#include "accounts/accounttable.h"
#include "ledger/cp932.h"
#include "platform/dialogkeys.h"
#include "platform/fonts.h"
#include "platform/gridview.h"
#include "platform/objectnames.h"
#include "platform/prompts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace accounts {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

// A cell's editor: a list for the columns with choices, a line for the typed ones; the
// window checks the text before it is kept.
class CellDelegate : public platform::GridDelegate {
public:
    CellDelegate(AccountEditor& form, platform::GridView& grid)
        : platform::GridDelegate(grid), form_(form) {}

    // A cell whose column has choices in the account table gets a combo box holding them; every
    // other editable cell gets a plain line.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        const QStringList choices = form_.Choices(index.row(), index.column());
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->addItems(choices);
            editor = combo;
        } else {
            editor = new QLineEdit(parent);
        }
        view_.EditorOpened(editor);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        // A text missing from the list makes findText return -1, and the clamp then selects the
        // first choice. An example is the empty paying account of a card that has none yet.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(std::max(combo->findText(text), 0));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
    }
    // The model is never written here. The grid shows the new text only after AcceptCell's queued
    // Fill rebuilds the rows from accounts_.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // False means SetCell gave a reason, which AcceptCell has already put in the note.
        if (!form_.AcceptCell(index.row(), index.column(), text))
            view_.RefuseEdit(index);
    }

private:
    AccountEditor& form_;
};

}  // namespace

AccountEditor::AccountEditor(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("口座設定"));
    setFont(platform::UiFont(12));
    auto* caption =
        new QLabel(QStringLiteral("財布・口座・カードの一覧です。締め日・支払日・支払月・支払口座は"
                                  "クレジットカードだけに使います。"),
                   this);
    caption->setWordWrap(true);
    grid_ = new platform::GridView(this);
    model_ = new QStandardItemModel(0, kAccountColumns, this);
    model_->setHorizontalHeaderLabels(ColumnCaptions());
    grid_->setModel(model_);
    grid_->setItemDelegate(new CellDelegate(*this, *grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a cell open its editor, so a value can be typed over without
    // pressing Enter first.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    // With Tab navigation off, Tab leaves the grid for the buttons instead of stepping through
    // cells.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setAccessibleName(QStringLiteral("口座の一覧"));
    // There is one width per column, in AccountColumn order. The array is sized by
    // kAccountColumns, so a new column needs a width here.
    const int widths[kAccountColumns] = {120, 110, 90, 90, 60, 60, 60, 60, 90};
    for (int c = 0; c < kAccountColumns; ++c)
        grid_->setColumnWidth(c, widths[c]);
    note_ = new QLabel(this);
    note_->setStyleSheet(QStringLiteral("color: rgb(200, 30, 30);"));
    addButton_ = new QPushButton(QStringLiteral("口座追加 (Ctrl+N)"), this);
    upButton_ = new QPushButton(QStringLiteral("上へ (Ctrl+↑)"), this);
    downButton_ = new QPushButton(QStringLiteral("下へ (Ctrl+↓)"), this);
    saveButton_ = new QPushButton(QStringLiteral("保存して閉じる"), this);
    cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    // With auto-default off, a focused button does not become the dialog's default, so Enter is
    // not taken from the grid by a button.
    for (QPushButton* b : {addButton_, upButton_, downButton_, saveButton_, cancelButton_})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(upButton_);
    buttons->addWidget(downButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(grid_, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(800, 360);

    platform::NameControls({
        {grid_, kGrid},
        {note_, kNote},
        {addButton_, kAddButton},
        {upButton_, kUpButton},
        {downButton_, kDownButton},
        {saveButton_, kSaveButton},
        {cancelButton_, kCancelButton},
    });
    auto key = [this](const QKeySequence& sequence, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        // WindowShortcut makes these keys work while the grid has focus, not only while the dialog
        // itself does.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { AddAccount(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { MoveCurrent(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { MoveCurrent(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveAndClose(); });
    connect(addButton_, &QPushButton::clicked, this, &AccountEditor::AddAccount);
    connect(upButton_, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    connect(saveButton_, &QPushButton::clicked, this, &AccountEditor::SaveAndClose);
    connect(cancelButton_, &QPushButton::clicked, this, &AccountEditor::CloseByEscape);
    platform::DialogKeys::On(*this).Escape([this] { CloseByEscape(); });
}

bool AccountEditor::Edit(const ledger::AccountBook& accounts, SaveAccounts save) {
    // StartingAccounts gives a book without accounts its one wallet account, so the grid never
    // opens empty.
    accounts_ = StartingAccounts(accounts);
    save_ = std::move(save);
    edited_ = false;
    closing_ = false;
    // The flags are reset on each call, so the same window can be reused. saved_ is set only by
    // SaveAndClose and is what Edit returns after RunDialog.
    saved_ = false;
    note_->clear();
    Fill(0, kName);
    grid_->setFocus();
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
    return saved_;
}

// Rebuilds every row from accounts_ in their order. Each cell carries its account's id under
// Qt::UserRole, which IdOfRow reads back, so rows are tied to ids rather than to positions. Cells
// that CellEditable refuses lose ItemIsEditable.
void AccountEditor::Fill(int currentRow, int currentColumn) {
    model_->removeRows(0, model_->rowCount());
    for (const ledger::Account& account : accounts_.Accounts()) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < kAccountColumns; ++c) {
            auto* cell = new QStandardItem(CellText(accounts_, account, c));
            cell->setData(account.id, Qt::UserRole);
            if (!CellEditable(account, c))
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (c == kOpening)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cells << cell;
        }
        model_->appendRow(cells);
    }
    // The row is clamped to the table: Fill(5, kName) with 3 accounts puts the cursor on row 2.
    // With no accounts, no cell is made current.
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(
            model_->index(std::clamp(currentRow, 0, model_->rowCount() - 1), currentColumn));
    }
}

int AccountEditor::IdOfRow(int row) const {
    // A row outside the table gives 0, which Choices and AcceptCell then pass to Find.
    if (row < 0 || row >= model_->rowCount())
        return 0;
    return model_->item(row, 0)->data(Qt::UserRole).toInt();
}

QStringList AccountEditor::Choices(int row, int column) const {
    const ledger::Account* account = accounts_.Find(IdOfRow(row));
    return account ? CellChoices(accounts_, *account, column) : QStringList();
}

bool AccountEditor::AcceptCell(int row, int column, const QString& text) {
    const int id = IdOfRow(row);
    const ledger::Account* account = accounts_.Find(id);
    // An unchanged text is taken without calling SetCell, so opening and leaving an editor does
    // not set edited_.
    if (!account || text == CellText(accounts_, *account, column))
        return true;
    if (std::optional<QString> refused = SetCell(accounts_, id, column, text)) {
        note_->setText(*refused);
        // An empty reason is a silent refusal (no account, or a read-only cell). It counts as
        // taken, so the editor closes without a message and accounts_ is unchanged.
        return refused->isEmpty();
    }
    note_->clear();
    edited_ = true;
    // A kind or a name changes other cells (a card's columns, a paying account's name).
    const QModelIndex current = grid_->currentIndex();
    // The refill is queued so that it runs after the delegate's commit has returned. Otherwise
    // every row would be removed while the edit of one of them is still being finished.
    QMetaObject::invokeMethod(
        this, [this, current] { Fill(current.row(), current.column()); }, Qt::QueuedConnection);
    return true;
}

void AccountEditor::AddAccount() {
    // When FinishEditing refuses the open editor's text, the command stops and that text stays for
    // the user to correct.
    if (!grid_->FinishEditing())
        return;
    // A new account gets a name no other has; the user types its own over it.
    int n = static_cast<int>(accounts_.Accounts().size()) + 1;
    std::string name;
    do {
        name = ledger::ToCp932("口座") + std::to_string(n++);
    } while (accounts_.FindByName(name));
    ledger::Account account;
    account.name = name;
    // A new account starts as a bank, so its card columns stay read-only until its kind is
    // changed.
    account.kind = ledger::AccountKind::Bank;
    accounts_.Add(account, ledger::ToCp932("財布"));
    edited_ = true;
    Fill(static_cast<int>(accounts_.Accounts().size()) - 1, kName);
    grid_->setFocus();
    grid_->edit(grid_->currentIndex());
}

void AccountEditor::MoveCurrent(int step) {
    if (!grid_->FinishEditing())
        return;
    const QModelIndex current = grid_->currentIndex();
    const int row = current.row();
    const int to = row + step;
    // On the first row, step -1 gives to = -1 and nothing moves. A row of -1 means that no cell is
    // current.
    if (row < 0 || to < 0 || to >= model_->rowCount())
        return;
    // The account is moved by id inside accounts_ and the grid is rebuilt, so the cursor follows
    // it to row `to` in the same column.
    accounts_.Move(IdOfRow(row), to);
    edited_ = true;
    Fill(to, current.column());
    grid_->setFocus();
}

void AccountEditor::SaveAndClose() {
    if (!grid_->FinishEditing())
        return;
    // On a failure the window stays open with accounts_ as edited, so the user can try again or
    // cancel.
    if (std::optional<QString> failure = save_(accounts_)) {
        prompts_.Error(this, *failure);
        return;
    }
    saved_ = true;
    closing_ = true;
    accept();
}

void AccountEditor::CloseByEscape() {
    if (!grid_->FinishEditing())
        return;
    // The question is asked only after a change. Any answer but Yes puts the focus back in the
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

// Escape and the window's close box call reject, and routing it to CloseByEscape gives them the
// same question. Once closing_ is set, the base reject runs without asking again.
void AccountEditor::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    CloseByEscape();
}

}  // namespace accounts
