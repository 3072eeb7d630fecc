/*
 * Backs the category editor's grid. Load splits a stored grid table into a header row and category
 * rows of CP932 cells. data, headerData and flags present those rows to a view, SetText edits
 * them, and Table writes them back in the same shape. Alongside rows_ runs origins_, holding for
 * each row the name Load read; AppendRow and RemoveRow keep it aligned with rows_ so that Changes
 * can tell renames from removals by comparing against loadedNames_. Icons come from the callback
 * given to SetIconSource, and IconsChanged asks the view to repaint them.
 */
#include "categories/categorymodel.h"

#include "platform/textcodec.h"

#include <QBrush>
#include <QFont>

namespace categories {
namespace {

// kFixedCell paints the column headers, kNormalCell the cells outside the name column on rows that
// are not income, and kIncomeCell with kIncomeText every cell of an income row.
const QColor kFixedCell(214, 221, 194);
const QColor kNormalCell(248, 248, 248);
const QColor kIncomeCell(236, 243, 255);
const QColor kIncomeText(16, 16, 96);

// The names compare with the letters A to Z folded to lower case and nothing else.
QString FoldAsciiCase(const QString& text) {
    // Only ASCII A to Z move up by 32 to a to z, so full-width letters and every other script
    // compare exactly as written.
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

}  // namespace

CategoryModel::CategoryModel(QObject* parent) : QAbstractTableModel(parent) {
    // Default labels, already in CP932, so Table has a header to write even when Load never ran or
    // found no rows. Column c from 2 on is numbered c - 1, so column 2 is 摘要1 and column 19 is
    // 摘要18.
    header_.resize(kColumns);
    header_[0] = Cell::FromBytes(platform::ToCp932(QStringLiteral("支出/収入")));
    header_[1] = Cell::FromBytes(platform::ToCp932(QStringLiteral("費目")));
    for (int c = 2; c < kColumns; ++c) {
        header_[static_cast<size_t>(c)] =
            Cell::FromBytes(platform::ToCp932(QStringLiteral("摘要%1").arg(c - 1)));
    }
}

void CategoryModel::SetIconSource(std::function<QPixmap(int row)> icons) {
    icons_ = std::move(icons);
}

int CategoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CategoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CategoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The row comes straight from the index without a range check. Display and edit both give the
    // decoded text, while the bytes stay in the cell for Table.
    const Row& row = rows_[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row[static_cast<size_t>(column)].text;
        case Qt::FontRole: {
            QFont font;
            font.setPixelSize(12);
            font.setBold(column == kName);
            return font;
        }
        // An income row gets the income colour in every column, its name included; other rows have
        // a white name cell and kNormalCell elsewhere.
        case Qt::BackgroundRole:
            if (IsIncome(index.row()))
                return QBrush(kIncomeCell);
            return QBrush(column == kName ? QColor(Qt::white) : kNormalCell);
        case Qt::ForegroundRole:
            if (IsIncome(index.row()))
                return QBrush(kIncomeText);
            return {};
        // A picture shows only in the name column, only when a source is set, and only when it
        // returns a non-null pixmap for that model row.
        case Qt::DecorationRole:
            if (column == kName && icons_) {
                QPixmap icon = icons_(index.row());
                if (!icon.isNull())
                    return icon;
            }
            return {};
        default:
            return {};
    }
}

QVariant CategoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Rows are numbered as the user counts them, the header being row 0.
        return role == Qt::DisplayRole ? QVariant(GridRow(section)) : QVariant();
    }
    if (section < 0 || section >= kColumns)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return header_[static_cast<size_t>(section)].text;
        case Qt::BackgroundRole:
            return QBrush(kFixedCell);
        case Qt::FontRole: {
            QFont font;
            font.setPixelSize(12);
            font.setBold(section == kName);
            return font;
        }
        default:
            return {};
    }
}

Qt::ItemFlags CategoryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // With kFixedRows at 11, model rows 0 to 10 lock columns 0 and 1 only; their description
    // columns and every cell of later rows stay editable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The fixed categories keep their kind and name.
    if (!(index.row() < kFixedRows && index.column() <= kName))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void CategoryModel::Load(const ledger::GridTable& table) {
    beginResetModel();
    // The header is taken from row 0 only when the table has rows, and only for the columns the
    // table has; the others keep the labels they held. Table row r becomes model row r - 1.
    for (int c = 0; c < kColumns && table.rows() > 0; ++c) {
        if (c < table.cols())
            header_[static_cast<size_t>(c)] = Cell::FromBytes(table.Cell(c, 0));
    }
    rows_.clear();
    for (int r = 1; r < table.rows(); ++r) {
        Row row(kColumns);
        for (int c = 0; c < kColumns; ++c)
            row[static_cast<size_t>(c)] = Cell::FromBytes(table.Cell(c, r));
        rows_.push_back(std::move(row));
    }
    // origins_ and loadedNames_ start equal. From then on origins_ follows rows as they are
    // appended or removed, while loadedNames_ keeps every name read, so the name of a deleted row
    // can still be found.
    origins_.clear();
    for (const Row& row : rows_)
        origins_.push_back(row[kName].bytes);
    loadedNames_ = origins_;
    endResetModel();
}

ledger::CategoryChanges CategoryModel::Changes() const {
    ledger::CategoryChanges changes;
    std::set<std::string> kept;
    // Example: loaded names A, B and C; B is renamed D, C's row is deleted and a row E is
    // appended. A is kept unchanged, B is kept with B→D recorded, and E has an empty origin and is
    // skipped. C was loaded but not kept, so it lands in removed. Because kept is a set, a name
    // read on two rows counts as kept if either row keeps it.
    for (size_t r = 0; r < rows_.size(); ++r) {
        const std::string& origin = origins_[r];
        const std::string& name = rows_[r][kName].bytes;
        if (origin.empty())
            continue;
        if (name.empty())
            continue;  // counted as removed below
        kept.insert(origin);
        if (name != origin)
            changes.renamed[origin] = name;
    }
    // A loaded name is removed both when its row was deleted and when its row's name was cleared,
    // since neither case adds it to kept.
    for (const std::string& name : loadedNames_) {
        if (!name.empty() && kept.count(name) == 0)
            changes.removed.insert(name);
    }
    return changes;
}

ledger::GridTable CategoryModel::Table(const std::vector<int>& columnWidths) const {
    // The table has one row more than rows_, for the header. Widths are set only for as many
    // columns as columnWidths gives; the rest are left as the table makes them.
    ledger::GridTable table(kColumns, static_cast<int>(rows_.size()) + 1);
    for (int c = 0; c < kColumns; ++c) {
        table.SetCell(c, 0, header_[static_cast<size_t>(c)].bytes);
        if (static_cast<size_t>(c) < columnWidths.size())
            table.SetColumnWidth(c, columnWidths[static_cast<size_t>(c)]);
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            table.SetCell(c, static_cast<int>(r) + 1, rows_[r][static_cast<size_t>(c)].bytes);
        }
    }
    return table;
}

QString CategoryModel::Text(int row, int column) const {
    // at() throws std::out_of_range for a row or column outside the table.
    return rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)).text;
}

const std::string& CategoryModel::Bytes(int row, int column) const {
    return rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)).bytes;
}

void CategoryModel::SetText(int row, int column, const QString& text) {
    Cell& cell = rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
    // When Set returns false, no change is signalled.
    if (!cell.Set(text))
        return;
    // A new kind can switch IsIncome, which colours every column of the row, so the whole row is
    // marked changed.
    if (column == kKind) {
        emit dataChanged(index(row, 0), index(row, kColumns - 1));
    } else {
        emit dataChanged(index(row, column), index(row, column));
    }
}

// Example: names A, "", "", B give 1, the start of the empty run; names A, B, "" give -1, since no
// named row follows the empty one.
int CategoryModel::EmptyNameBeforeNamedRow() const {
    int empty = -1;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r][kName].bytes.empty()) {
            if (empty < 0)
                empty = static_cast<int>(r);
        } else if (empty >= 0) {
            return empty;
        }
    }
    return -1;
}

bool CategoryModel::NameTaken(int row, const QString& name) const {
    // The header's name cell counts as a taken name too. Skipping `row` itself lets a row keep its
    // own name or change only its case.
    const QString folded = FoldAsciiCase(name);
    if (FoldAsciiCase(header_[kName].text) == folded)
        return true;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (static_cast<int>(r) != row && FoldAsciiCase(rows_[r][kName].text) == folded)
            return true;
    }
    return false;
}

bool CategoryModel::IsIncome(int row) const {
    // Only the exact text 収入 counts as income; any other kind text, empty included, is treated as
    // an expense.
    return rows_.at(static_cast<size_t>(row))[kKind].text == QStringLiteral("収入");
}

bool CategoryModel::AppendRow() {
    // kMaxRows counts the header, so rows_ stops at kMaxRows - 1. The empty origin makes Changes
    // skip the new row.
    if (static_cast<int>(rows_.size()) + 1 >= kMaxRows)
        return false;
    beginInsertRows({}, rowCount(), rowCount());
    rows_.emplace_back(kColumns);
    origins_.emplace_back();
    endInsertRows();
    return true;
}

void CategoryModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    // Erasing the origin together with the row keeps the two vectors aligned; the row's loaded
    // name stays in loadedNames_ and will be reported as removed.
    origins_.erase(origins_.begin() + row);
    endRemoveRows();
}

void CategoryModel::IconsChanged() {
    // Only the decoration of the name column is marked changed. With no rows there is no valid
    // range to report.
    if (!rows_.empty())
        emit dataChanged(index(0, kName), index(rowCount() - 1, kName), {Qt::DecorationRole});
}

}  // namespace categories
