/*
 * Holds the rows of one day page as a table model: each row keeps its cells (bytes and text), the
 * line it was read from, the fields after the memo (which hold its accounts) and an icon position.
 * Reset and AppendEntries load rows from ledger entries; Entries and UnsavedEntries hand them
 * back. Edits arrive through setData, which clears a row's stored line so Entries rebuilds that
 * row from its cells. The page never has zero rows: the constructor, Reset and RemoveOrClearRow
 * each leave one empty row in place of none. A look callback supplies icons and income colouring,
 * and the account column exists only while accounts are shown.
 */
#include "daymodel.h"

#include "ledger/cp932.h"
#include "platform/amounttext.h"
#include "platform/textcodec.h"

#include <QBrush>
#include <QColor>
#include <QPixmap>

namespace mainwindow {
namespace {

const QColor kOddRowBackground(241, 244, 249);
const QColor kIncomeBackground(116, 168, 240);
// A transfer moves money between the user's own accounts: neither spending nor income, and
// drawn unlike either.
const QColor kTransferBackground(226, 226, 226);
const QColor kTransferText(90, 90, 90);
// Between the two accounts of a transfer.
const QString kArrow = QStringLiteral("→");

}  // namespace

// Starts with the one empty row every page keeps.
DayModel::DayModel(QObject* parent) : QAbstractTableModel(parent) {
    rows_.emplace_back();
}

// The look decides every row's icon and colours, so all cells are repainted when it changes.
void DayModel::SetLook(LookFn look) {
    look_ = std::move(look);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DayModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DayModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The account column comes after the kColumns fixed ones; the header captions hold one extra
    // entry for it.
    return AccountsShown() ? kColumns + 1 : kColumns;
}

// A reset, not a dataChanged, since the accounts decide whether the account column exists and so
// the column count.
void DayModel::SetAccounts(const ledger::AccountBook& accounts) {
    beginResetModel();
    accounts_ = accounts;
    endResetModel();
}

ledger::EntryAccounts DayModel::AccountsOfRow(int row) const {
    const Row& r = rows_.at(static_cast<size_t>(row));
    return ledger::AccountsOf(r.cells[kCategory].bytes, r.more);
}

bool DayModel::IsTransferRow(int row) const {
    return ledger::IsTransfer(rows_.at(static_cast<size_t>(row)).cells[kCategory].bytes);
}

QString DayModel::AccountText(const Row& row) const {
    return platform::FromCp932(
        ledger::EntryAccountNames(accounts_, row.cells[kCategory].bytes, row.more));
}

// Closed accounts are left out. For a transfer each ordered pair of different open accounts is
// offered: with open A, B, C that is A→B, A→C, B→A, B→C, C→A, C→B. The row's own text is added if
// missing, so an editor that looks up the current text still finds it.
QStringList DayModel::AccountChoices(int row) const {
    QStringList choices;
    std::vector<const ledger::Account*> open;
    for (const ledger::Account& a : accounts_.Accounts()) {
        if (!a.closed)
            open.push_back(&a);
    }
    if (IsTransferRow(row)) {
        for (const ledger::Account* from : open) {
            for (const ledger::Account* to : open) {
                if (from != to)
                    choices << platform::FromCp932(from->name) + kArrow +
                                   platform::FromCp932(to->name);
            }
        }
    } else {
        for (const ledger::Account* a : open)
            choices << platform::FromCp932(a->name);
    }
    const QString own = AccountText(rows_.at(static_cast<size_t>(row)));
    if (!choices.contains(own))
        choices << own;
    return choices;
}

// Returns false and leaves row.more untouched when the text names no usable account. Names are
// trimmed before lookup; a name that cannot be encoded in CP932, or that is not found, gives id 0,
// which counts as no account. A transfer needs exactly two sides around the arrow, both found and
// different, so "A→B→C" is refused. Any other row gets the same id on both sides.
bool DayModel::SetAccountText(Row& row, const QString& text) {
    const std::string& category = row.cells[kCategory].bytes;
    auto idOf = [this](const QString& name) -> int {
        try {
            const ledger::Account* a = accounts_.FindByName(platform::ToCp932(name.trimmed()));
            return a ? a->id : 0;
        } catch (const ledger::Cp932Error&) {
            return 0;
        }
    };
    ledger::EntryAccounts ids;
    if (ledger::IsTransfer(category)) {
        const QStringList sides = text.split(kArrow);
        if (sides.size() != 2)
            return false;
        ids.account = idOf(sides[0]);
        ids.to = idOf(sides[1]);
        if (ids.account == 0 || ids.to == 0 || ids.account == ids.to)
            return false;
    } else {
        ids.account = ids.to = idOf(text);
        if (ids.account == 0)
            return false;
    }
    ledger::SetAccounts(row.more, category, ids);
    return true;
}

// Called after a cell changed, with the category from before the change: the fields after the memo
// were written under that category, so the ids are read through it.
void DayModel::FitAccounts(int row, const std::string& oldCategory, bool wasEmpty) {
    Row& r = rows_[static_cast<size_t>(row)];
    const std::string& category = r.cells[kCategory].bytes;
    ledger::EntryAccounts ids = ledger::AccountsOf(oldCategory, r.more);
    if (wasEmpty && r.more.empty()) {
        // A new row is kept where the row above is kept, else in the first open account.
        if (row > 0) {
            ids.account = AccountsOfRow(row - 1).account;
        } else {
            for (const ledger::Account& a : accounts_.Accounts()) {
                if (!a.closed) {
                    ids.account = a.id;
                    break;
                }
            }
        }
        ids.to = ids.account;
    }
    // A transfer whose two sides match gets, as its destination, the first open account after its
    // source, wrapping around the list. With ids 1, 2, 3 where 2 is closed, a transfer from 3 goes
    // to 1. If the source is not found, or no other account is open, the sides stay equal.
    if (ledger::IsTransfer(category) && ids.to == ids.account) {
        // Where the money goes: the next open account after the one it leaves.
        const std::vector<ledger::Account>& all = accounts_.Accounts();
        for (size_t k = 0; k < all.size(); ++k) {
            if (all[k].id != ids.account)
                continue;
            for (size_t step = 1; step < all.size(); ++step) {
                const ledger::Account& next = all[(k + step) % all.size()];
                if (!next.closed) {
                    ids.to = next.id;
                    break;
                }
            }
        }
    }
    ledger::SetAccounts(r.more, category, ids);
}

// Without a look callback a row gets the default RowLook.
DayModel::RowLook DayModel::LookOf(int row) const {
    if (!look_)
        return {};
    const Row& r = rows_[static_cast<size_t>(row)];
    return look_(r.iconPosition, r.cells[kCategory].bytes);
}

QVariant DayModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    // The account cell answers display, edit and alignment here; any other role falls through
    // below, so account cells take the row's colours too.
    if (index.column() == kAccount) {
        switch (role) {
            case Qt::DisplayRole:
                // An empty row belongs to no account yet.
                return IsRowEmpty(index.row()) ? QString() : AccountText(row);
            case Qt::EditRole:
                return AccountText(row);
            case Qt::TextAlignmentRole:
                return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            default:
                break;
        }
    }
    const bool transfer = ledger::IsTransfer(row.cells[kCategory].bytes);
    switch (role) {
        case Qt::DisplayRole: {
            if (index.column() == kAccount)
                return {};
            // A cell shows no more than fits in a row: laying out megabytes of text (a line
            // pasted by another tool) on every paint would take seconds and gigabytes.
            const QString& text = row.cells[static_cast<size_t>(index.column())].text;
            // The file keeps the plain number; the page reads it with separators.
            if (index.column() == kAmount && text.size() <= kDisplayLimit)
                return platform::AmountForDisplay(text);
            // Text longer than kDisplayLimit is cut and ends with an ellipsis; an amount that long
            // skips separator formatting and is cut the same way.
            if (text.size() > kDisplayLimit)
                return text.left(kDisplayLimit) + QChar(0x2026);
            return text;
        }
        case Qt::EditRole:
            if (index.column() == kAccount)
                return {};
            return row.cells[static_cast<size_t>(index.column())].text;
        case Qt::TextAlignmentRole:
            return index.column() == kAmount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::DecorationRole:
            if (index.column() != kCategory || row.iconPosition < 0)
                return {};
            if (QPixmap icon = LookOf(index.row()).icon; !icon.isNull())
                return icon;
            return {};
        // The transfer check comes first, so a transfer category never shows income colours.
        case Qt::BackgroundRole:
            // Income rows in blue over the whole row; other odd page rows (1, 3, ...) pale.
            if (transfer)
                return QBrush(kTransferBackground);
            if (LookOf(index.row()).income)
                return QBrush(kIncomeBackground);
            if (index.row() % 2 == 0)
                return QBrush(kOddRowBackground);
            return QBrush(Qt::white);
        case Qt::ForegroundRole:
            if (transfer)
                return QBrush(kTransferText);
            if (LookOf(index.row()).income)
                return QBrush(Qt::white);
            return {};
        default:
            return {};
    }
}

QVariant DayModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole) {
        // The order must follow the column constants; index 4 is reachable only when columnCount
        // includes the account column.
        static const char16_t* const kCaptions[kColumns + 1] = {u"費目", u"摘要", u"金額", u"メモ",
                                                                u"口座"};
        return QString::fromUtf16(kCaptions[section]);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DayModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Returns false for a refused value and true for a stored or unchanged one. Giving the account
// text the row already shows counts as success with nothing changed.
bool DayModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    const int row = index.row();
    const int column = index.column();
    Row& r = rows_[static_cast<size_t>(row)];
    if (column == kAccount) {
        if (value.toString() == AccountText(r))
            return true;
        if (!SetAccountText(r, value.toString()))
            return false;
        r.line.clear();
        emit dataChanged(index, index);
        return true;
    }
    // Both are taken before the cell changes, because FitAccounts and the repaint choice below
    // need the row as it was.
    const bool wasEmpty = IsRowEmpty(row);
    const std::string oldCategory = r.cells[kCategory].bytes;
    try {
        if (!r.cells[static_cast<size_t>(column)].Set(value.toString()))
            return true;  // unchanged: the original bytes stay
    } catch (const ledger::Cp932Error& e) {
        emit textRefused(platform::FromUtf8(e.what()));
        return false;
    }
    // The row no longer matches its line as read, so Entries must write its cells.
    r.line.clear();
    if (AccountsShown())
        FitAccounts(row, oldCategory, wasEmpty);
    // The category decides the whole row's colours, and a transfer's two accounts.
    if (column == kCategory || wasEmpty) {
        // A row that was empty gains its account text as well, so it is repainted whole.
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    } else {
        emit dataChanged(index, index);
    }
    return true;
}

// The line as read is kept, so an unedited row goes back to the file unchanged.
DayModel::Row DayModel::MakeRow(ledger::DayEntry&& entry) {
    Row row;
    for (size_t c = 0; c < entry.cells.size(); ++c)
        row.cells[c] = Cell::FromBytes(std::move(entry.cells[c]));
    row.line = std::move(entry.line);
    row.more = std::move(entry.more);
    return row;
}

// Loading no entries still leaves the single empty row.
void DayModel::Reset(std::vector<ledger::DayEntry> entries) {
    beginResetModel();
    rows_.clear();
    for (ledger::DayEntry& entry : entries)
        rows_.push_back(MakeRow(std::move(entry)));
    if (rows_.empty())
        rows_.emplace_back();
    endResetModel();
}

// Rows that still have their line hand back that line with empty cells; the fields after the memo
// are always copied.
std::vector<ledger::DayEntry> DayModel::Entries() const {
    std::vector<ledger::DayEntry> out;
    out.reserve(rows_.size());
    for (const Row& row : rows_) {
        ledger::DayEntry entry;
        // A row with its line as read is written as that line: its cells are not needed.
        if (row.line.empty()) {
            for (size_t c = 0; c < entry.cells.size(); ++c)
                entry.cells[c] = row.cells[c].bytes;
        }
        entry.line = row.line;
        entry.more = row.more;
        out.push_back(std::move(entry));
    }
    return out;
}

// The rows_ and cells .at calls throw std::out_of_range for a row or column outside the table.
const std::string& DayModel::Bytes(int row, int column) const {
    // The 口座 cell keeps no bytes of its own: it names what the fields after the memo hold.
    static const std::string kNone;
    if (column == kAccount)
        return kNone;
    return rows_.at(static_cast<size_t>(row)).cells.at(static_cast<size_t>(column)).bytes;
}

QString DayModel::Text(int row, int column) const {
    if (column == kAccount)
        return AccountText(rows_.at(static_cast<size_t>(row)));
    return rows_.at(static_cast<size_t>(row)).cells.at(static_cast<size_t>(column)).text;
}

void DayModel::AppendEmptyRow() {
    InsertEmptyRow(rowCount());
}

// Out-of-range positions are clamped: -1 inserts at the top, and anything past the end appends.
void DayModel::InsertEmptyRow(int before) {
    before = std::clamp(before, 0, rowCount());
    beginInsertRows({}, before, before);
    rows_.insert(rows_.begin() + before, Row{});
    endInsertRows();
    // Colours of the rows below follow their new positions.
    if (before + 1 < rowCount())
        emit dataChanged(index(before + 1, 0), index(rowCount() - 1, columnCount() - 1));
}

void DayModel::RemoveOrClearRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // The last remaining row is cleared instead of removed, keeping one row on the page.
    if (rowCount() == 1) {
        rows_[0] = Row{};
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    // Rows below the removed one shift up, so their alternating colours are repainted.
    if (row < rowCount())
        emit dataChanged(index(row, 0), index(rowCount() - 1, columnCount() - 1));
}

bool DayModel::IsRowEmpty(int row) const {
    for (const Cell& cell : rows_.at(static_cast<size_t>(row)).cells) {
        if (!cell.bytes.empty())
            return false;
    }
    return true;
}

// A row counts as unsaved when it has no stored line (never read, or edited since) and is not
// empty, but lacks a category or an amount. A row holding only a memo qualifies.
bool DayModel::IsRowUnsaved(int row) const {
    const Row& r = rows_.at(static_cast<size_t>(row));
    if (!r.line.empty() || IsRowEmpty(row))
        return false;
    return r.cells[kCategory].bytes.empty() || r.cells[kAmount].bytes.empty();
}

// The stored line is not copied here; the only rows chosen are those without one.
std::vector<ledger::DayEntry> DayModel::UnsavedEntries() const {
    std::vector<ledger::DayEntry> out;
    for (int row = 0; row < rowCount(); ++row) {
        if (!IsRowUnsaved(row))
            continue;
        ledger::DayEntry entry;
        for (size_t c = 0; c < entry.cells.size(); ++c)
            entry.cells[c] = rows_[static_cast<size_t>(row)].cells[c].bytes;
        entry.more = rows_[static_cast<size_t>(row)].more;
        out.push_back(std::move(entry));
    }
    return out;
}

// The rows are built before the reset begins, and a page that is only its one empty row has that
// row replaced instead of kept above the new ones.
void DayModel::AppendEntries(const std::vector<ledger::DayEntry>& entries) {
    if (entries.empty())
        return;
    // An empty page is one empty row: the first entry takes it.
    const bool replaceEmpty = rowCount() == 1 && IsRowEmpty(0);
    std::vector<Row> added;
    for (ledger::DayEntry entry : entries)
        added.push_back(MakeRow(std::move(entry)));
    beginResetModel();
    if (replaceEmpty)
        rows_.clear();
    for (Row& row : added)
        rows_.push_back(std::move(row));
    endResetModel();
}

int DayModel::IconPosition(int row) const {
    return rows_.at(static_cast<size_t>(row)).iconPosition;
}

// The icon is drawn only in the category cell, so only that cell is repainted, and not at all when
// the position is unchanged.
void DayModel::SetIconPosition(int row, int position) {
    Row& r = rows_.at(static_cast<size_t>(row));
    if (r.iconPosition == position)
        return;
    r.iconPosition = position;
    emit dataChanged(index(row, kCategory), index(row, kCategory));
}

}  // namespace mainwindow
