/*
 * Edits the category list file as a table on a frameless, skinned dialog and hands back the extra
 * icon slots. Edit copies the folders, categories, icon slots and save callback, and FormShow
 * loads the file into CategoryModel before the dialog runs. Each finished cell edit goes from
 * CategoryDelegate to AcceptEdit, which checks it and writes the model. Saving writes the whole
 * table, with its column widths and name changes, through save_. ADD ICON and Del ICON change
 * slots_ at once, whether or not the table is saved.
 */
#include "categories/categoryeditor.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "categories/categoryicons.h"
#include "categories/iconpack.h"
#include "ledger/accounts.h"
#include "ledger/cp932.h"
#include "ledger/fileerror.h"
#include "ledger/textcompare.h"
#include "platform/errortext.h"
#include "platform/fonts.h"
#include "platform/textcodec.h"
#include "skin/buttonface.h"
#include "skin/dialogchrome.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <limits>
#include <set>

namespace categories {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;

constexpr QSize kSize(780, 540);

// Editors of the category table: the kind is picked from 支出 and 収入, the rest is typed.
class CategoryDelegate : public platform::GridDelegate {
public:
    CategoryDelegate(CategoryEditor& form, platform::GridView& grid)
        : platform::GridDelegate(grid), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor;
        // Only the kind column gets the two-item combo; every other column gets the default
        // editor.
        if (index.column() == CategoryModel::kKind) {
            auto* combo = new QComboBox(parent);
            combo->addItems({QStringLiteral("支出"), QStringLiteral("収入")});
            editor = combo;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
            // No cut at QLineEdit's default 32767 characters.
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setMaxLength(std::numeric_limits<int>::max());
        }
        view_.EditorOpened(editor);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value that is neither 支出 nor 収入 matches no item, which leaves the combo with no
            // selection; setModelData then ignores it.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        // The text is loaded only the first time this editor is filled, so a later refill while it
        // is open does not overwrite what the user is typing.
        if (!editor->property("vantrelLoaded").toBool()) {
            QStyledItemDelegate::setEditorData(editor, index);
            editor->setProperty("vantrelLoaded", true);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() < 0)
                return;
            text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text = line->text();
        }
        // AcceptEdit writes the model itself. An editor that is neither a combo nor a line edit
        // passes an empty string.
        form_.AcceptEdit(index, text);
    }

private:
    CategoryEditor& form_;
};

}  // namespace

CategoryEditor::CategoryEditor(platform::Prompts& prompts, const skin::SkinImages& skin,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts) {
    const skin::DialogChrome chrome =
        skin::DressDialog(*this, skin, kSize, QStringLiteral("費目設定"));
    background_ = chrome.background;
    title_ = chrome.title;

    addButton_ =
        skin::MakeTextButton(this, QStringLiteral("費目追加"), QRect(24, 48, 110, 30), false);
    addButton_->setStyleSheet(QStringLiteral("color: rgb(16, 16, 96);"));
    deleteButton_ =
        skin::MakeTextButton(this, QStringLiteral("選択行削除"), QRect(142, 48, 110, 30), false);
    saveButton_ = skin::MakeTextButton(this, QStringLiteral("保存して閉じる"),
                                       QRect(522, 48, 130, 30), false);
    cancelButton_ =
        skin::MakeTextButton(this, QStringLiteral("キャンセル"), QRect(660, 48, 96, 30), false);
    auto* hint = new QLabel(
        QStringLiteral(
            "1～11行目は固定の費目です。12行目からの費目には右クリックでアイコンを付けられます。"),
        this);
    hint->setGeometry(24, 86, 732, 18);
    hint->setStyleSheet(QStringLiteral("color: rgb(80, 90, 110);"));

    table_ = new platform::GridView(this);
    table_->setGeometry(24, 108, 732, 408);
    table_->setModel(&model_);
    table_->setItemDelegate(new CategoryDelegate(*this, *table_));
    // Contiguous selection lets one press of 選択行削除 remove a block of rows.
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    table_->verticalHeader()->setDefaultSectionSize(21);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setMinimumWidth(28);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(214, 221, 194); border: none;"
                       " border-right: 1px solid rgb(190, 198, 168); border-bottom: 1px solid "
                       "rgb(190, 198, 168); padding-left: 3px; }"));
    table_->setIconSize(QSize(18, 16));
    platform::DialogKeys::On(*this).Escape([this] { CloseByEscape(); });
    // Tab leaves the table for the buttons (Enter and the arrows walk its cells).
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    // The model asks for each row's icon through RowIcon, which reads the copies that Edit stores.
    model_.SetIconSource([this](int row) { return RowIcon(row); });

    // The sink sits off-screen and out of the Tab order. Giving it the focus pulls focus off the
    // table, so an open editor loses it before its text is judged.
    focusSink_ = new QPushButton(this);
    focusSink_->setGeometry(-100, -100, 10, 10);
    focusSink_->setFocusPolicy(Qt::NoFocus);  // out of Tab's way; it only takes the focus

    iconMenu_ = new QMenu(this);
    QAction* add = iconMenu_->addAction(QStringLiteral("ADD ICON"));
    QAction* del = iconMenu_->addAction(QStringLiteral("Del ICON"));
    platform::NameControls({
        {title_, kTitle},
        {background_, kBackground},
        {table_, kTable},
        {saveButton_, kSaveButton},
        {cancelButton_, kCancelButton},
        {addButton_, kAddButton},
        {deleteButton_, kDeleteButton},
        {focusSink_, kFocusSink},
        {iconMenu_, kIconMenu},
        {add, kAddIconItem},
        {del, kDeleteIconItem},
    });
    connect(add, &QAction::triggered, this, &CategoryEditor::AddIcon);
    connect(del, &QAction::triggered, this, &CategoryEditor::DeleteIcon);
    // The menu opens where the grid asks, but the slot it acts on comes from the last press, not
    // the current cell.
    connect(table_, &platform::GridView::popupRequested, this,
            [this](const QPoint& pos) { iconMenu_->exec(pos); });

    connect(saveButton_, &QPushButton::clicked, this, &CategoryEditor::SaveAndClose);
    connect(cancelButton_, &QPushButton::clicked, this, &CategoryEditor::Cancel);
    connect(addButton_, &QPushButton::clicked, this, &CategoryEditor::AddCategory);
    connect(deleteButton_, &QPushButton::clicked, this, &CategoryEditor::DeleteSelectedRows);

    // Centring happens once, at construction, against the parent's geometry at that moment.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
}

CategoryEditor::IconSlots CategoryEditor::Edit(const ledger::ProgramFolders& folders,
                                               const ledger::CategoryList& categories,
                                               IconSlots iconSlots, SaveTable save) {
    // emplace replaces the folders of any earlier call. Every input is copied, so edits touch only
    // the editor's own copies.
    folders_.emplace(folders);
    categories_ = categories;
    slots_ = std::move(iconSlots);
    save_ = std::move(save);
    // If the file cannot be read, the dialog is never shown and the icon slots go back as they
    // came in.
    if (FormShow())
        prompts_.RunDialog(*this);
    return slots_;
}

bool CategoryEditor::FormShow() {
    ledger::GridTable table;
    try {
        // The file is read anew on each show, so the table never carries unsaved edits over from
        // an earlier session.
        table = ledger::ReadGridCellFile(folders_->CategoryFile());
    } catch (const ledger::FileError& e) {
        prompts_.Error(
            this, platform::FileErrorText(QStringLiteral("setting.dat を読み込めません。"), e));
        return false;
    }
    model_.Load(table);
    for (int c = 0; c < CategoryModel::kColumns; ++c) {
        // Columns present in the file take its stored widths; columns it lacks get fixed defaults.
        table_->setColumnWidth(c, c < table.cols() ? table.ColumnWidth(c) : (c == 10 ? 87 : 64));
    }
    // Both flags are reset, so a new show neither skips the Escape question nor lets a leftover
    // close command through.
    closingByCommand_ = false;
    edited_ = false;
    if (model_.rowCount() > 0)
        table_->setCurrentIndex(model_.index(0, 1));
    return true;
}

QPixmap CategoryEditor::RowIcon(int row) const {
    // The fixed positions show the icon of their category name; the user's own rows the icon
    // of the slot of their position, whatever their name.
    if (!folders_)
        return {};
    // Fixed positions look up their icon by name in the categories copy. A renamed fixed row
    // therefore shows the built-in icon of its new name, or none if that name is unknown or not
    // built in.
    if (row < skin::IconSet::kBuiltIn) {
        // By the stored bytes: a name read from the file that is not valid CP932 has no
        // encoding back, and this runs while the grid paints.
        int k = categories_.CategoryIndex(model_.Bytes(row, CategoryModel::kName));
        return k >= 0 && k < skin::IconSet::kBuiltIn ? slots_.icons.Icon(k) : QPixmap();
    }
    // For example, row kBuiltIn + 2 shows slot 2's icon, but only while that slot is in use and
    // has a file name.
    const int slot = row - skin::IconSet::kBuiltIn;
    if (slot >= slots_.settings.UsedSlots())
        return {};
    if (slots_.settings.extIconNames[static_cast<size_t>(slot)].empty())
        return {};
    return slots_.icons.Icon(skin::IconSet::kBuiltIn + slot);
}

bool CategoryEditor::AcceptEdit(const QModelIndex& index, const QString& text) {
    const int row = index.row();
    const int column = index.column();
    // An unchanged text skips every check, so leaving an existing name as it is never gets
    // refused.
    if (text == model_.Text(row, column))
        return true;  // unchanged: not checked
    // Duplicate names are checked only past the fixed rows; the fixed rows are not checked.
    if (column == CategoryModel::kName && row >= CategoryModel::kFixedRows &&
        model_.NameTaken(row, text)) {
        prompts_.Message(this, QStringLiteral("Vantrel"),
                         QStringLiteral("同じ名前の費目がすでにあります。変更は摘要されません。"),
                         Icon::Warning, Buttons::Ok);
        table_->RefuseEdit(index);
        return false;
    }
    // The transfers between accounts are written with this word; as a listed category they
    // would count in every total.
    if (column == CategoryModel::kName &&
        text.trimmed() == platform::FromCp932(ledger::TransferCategory())) {
        // The word is compared after trimming, so it is refused even with surrounding spaces.
        prompts_.Message(
            this, QStringLiteral("Vantrel"),
            QStringLiteral("「振替」は口座間の振替に使うため、費目の名前にできません。"),
            Icon::Warning, Buttons::Ok);
        table_->RefuseEdit(index);
        return false;
    }
    try {
        // SetText throws when the text has no CP932 form. The message is then shown and edited_ is
        // not set.
        model_.SetText(row, column, text);
    } catch (const ledger::Cp932Error& e) {
        prompts_.Error(this, platform::FromUtf8(e.what()));
        return false;
    }
    edited_ = true;
    // The repaint refreshes the row icons, because a renamed fixed row may now show a different
    // one.
    table_->viewport()->update();
    return true;
}

void CategoryEditor::SaveAndClose() {
    // Moving the focus to the sink first makes the table give up any open editor before
    // FinishEditing judges it.
    focusSink_->setFocus();
    // A refused name is back in its cell with the editor open: nothing is asked yet.
    if (!table_->FinishEditing())
        return;
    // Answering No skips the save but still closes below, which drops the edits.
    if (prompts_.Message(this, QStringLiteral("確認"), QStringLiteral("変更を保存しますか"),
                         Icon::Question, Buttons::YesNo) == Answer::Yes) {
        // This check runs only on Yes, so closing without saving is never blocked by an empty row.
        if (const int row = model_.EmptyNameBeforeNamedRow(); row >= 0) {
            // The list would be read only up to this row: the editor stays open on it.
            prompts_.Message(this, QStringLiteral("警告"),
                             QStringLiteral("%1行目の費目が空です。この行より後の費目は使えなくなる"
                                            "ため、保存できません。\n費目を入れるか、行を削除"
                                            "してください。")
                                 .arg(CategoryModel::GridRow(row)),
                             Icon::Warning, Buttons::Ok);
            // GridRow turns the model row into the number shown in the message, and the cursor is
            // put on that row's name cell.
            table_->setCurrentIndex(model_.index(row, CategoryModel::kName));
            return;
        }
        // Column widths set by dragging are saved with the table, and FormShow reads them back
        // next time.
        std::vector<int> widths;
        for (int c = 0; c < CategoryModel::kColumns; ++c)
            widths.push_back(table_->columnWidth(c));
        if (std::optional<QString> failure = save_(model_.Table(widths), model_.Changes())) {
            // The table stays open with its edits, so nothing is lost.
            prompts_.Error(this, *failure);
            return;
        }
    }
    closingByCommand_ = true;
    accept();
}

void CategoryEditor::Cancel() {
    // The editor's result is not checked, so Cancel closes even when the open text would be
    // refused.
    table_->FinishEditing();
    // Without this flag, the reject override would ignore the close.
    closingByCommand_ = true;
    QDialog::reject();
}

void CategoryEditor::AddCategory() {
    table_->FinishEditing();
    // The row counts as an edit only when the model actually added one.
    if (model_.AppendRow()) {
        edited_ = true;
        table_->scrollToBottom();
    }
}

void CategoryEditor::DeleteSelectedRows() {
    table_->FinishEditing();
    std::set<int> rows;
    // Several selected cells in one row give that row only once, and the set keeps the rows in
    // ascending order.
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // With nothing selected, the current cell's row is the one deleted.
    if (rows.empty() && table_->currentIndex().isValid())
        rows.insert(table_->currentIndex().row());
    if (rows.empty())
        return;
    // One confirmation covers all the rows; each fixed row among them is then warned about
    // separately.
    if (prompts_.Message(this, QStringLiteral("確認"),
                         QStringLiteral("行を削除します。よろしいですか？"), Icon::Question,
                         Buttons::OkCancel) != Answer::Ok) {
        return;
    }
    int removed = 0;
    // Earlier removals shift later rows up, so row - removed is the row's index now. Selecting
    // rows 20 and 22 removes row 20 and then row 21.
    for (int row : rows) {  // from the top
        if (CategoryModel::GridRow(row) <= CategoryModel::kFixedRows) {
            prompts_.Message(this, QStringLiteral("警告"), QStringLiteral("この行は削除できません"),
                             Icon::Warning, Buttons::Ok);
            continue;
        }
        model_.RemoveRow(row - removed);
        ++removed;
        edited_ = true;
    }
}

int CategoryEditor::SlotUnderPress() const {
    const int row = table_->indexAt(table_->lastPress()).row();
    if (row < 0)
        return -1;
    // As the hint text says, grid row 12 is slot 0 and the slots follow downward. A row before it
    // or past the last slot gives -1.
    const int slot = CategoryModel::GridRow(row) - 12;
    return slot >= 0 && slot < ledger::Settings::kExtIconSlots ? slot : -1;
}

void CategoryEditor::AddIcon() {
    const int slot = SlotUnderPress();
    if (slot < 0)
        return;
    const QString chosen =
        prompts_.OpenFile(this, QStringLiteral("アイコンを選ぶ"),
                          QStringLiteral("Pacfile or bmp 16*16 (*.pac *.bmp *.PAC *.BMP)"),
                          prompts_.Folders().StartFolder(platform::FilePurpose::Icon));
    // An empty name means the chooser was closed without picking a file.
    if (chosen.isEmpty())
        return;
    // The folder is remembered so the next chooser starts there.
    prompts_.Folders().Remember(platform::FilePurpose::Icon, chosen, false);
    const IconAttachment attached =
        AttachIcon(*folders_, slots_.settings, slots_.icons, slot, chosen);
    // Only a failure is reported; other outcomes show nothing, and the table is repainted either
    // way.
    if (attached.outcome == IconAttachment::Outcome::Failed)
        prompts_.Error(this, attached.message);
    model_.IconsChanged();
}

void CategoryEditor::DeleteIcon() {
    const int slot = SlotUnderPress();
    if (slot < 0)
        return;
    // Clearing the name makes RowIcon treat the slot as empty at once. The file itself stays in
    // the icons folder.
    slots_.settings.extIconNames[static_cast<size_t>(slot)].clear();
    slots_.icons.SetIcon(skin::IconSet::kBuiltIn + slot, {});
    model_.IconsChanged();
}

void CategoryEditor::CloseByEscape() {
    // As キャンセル does, asking first when the table was changed.
    focusSink_->setFocus();
    // The order matches SaveAndClose: the focus moves to the sink, and then the open editor is
    // judged.
    if (!table_->FinishEditing())
        return;  // a refused name is back in its cell
    // The question comes only after an accepted change. Any answer but Yes puts the focus back on
    // the table and keeps the dialog open.
    if (edited_ && prompts_.Message(this, QStringLiteral("確認"),
                                    QStringLiteral("変更を保存せずに閉じますか？"), Icon::Question,
                                    Buttons::YesNo) != Answer::Yes) {
        table_->setFocus();
        return;
    }
    Cancel();
}

void CategoryEditor::reject() {
    // A reject not started by the editor's own commands does nothing. Escape reaches CloseByEscape
    // through the key hook instead.
    if (closingByCommand_)
        QDialog::reject();
}

}  // namespace categories
