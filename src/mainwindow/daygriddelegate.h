#pragma once

#include "ledger/categorylist.h"
#include "platform/gridview.h"

#include <functional>
#include <string>
#include <vector>

namespace mainwindow {

class DayModel;

// The editors of the day page and the check of a finished edit: a pick-only list for 費目,
// free text with completion for 摘要 (the category's presets first, then what the book used
// with it before, most used first), plain text for 金額 and メモ. An edit that leaves the
// text as it was is not checked and changes nothing; an amount is stored in its plain form
// (platform::AmountToStore), and one that is not a number is refused: the grid puts the cursor back
// into that cell.
class DayGridDelegate : public platform::GridDelegate {
    Q_OBJECT
public:
    DayGridDelegate(const ledger::CategoryList& categories, platform::GridView& view);

    // The 摘要 used before with a category (CP932 in and out), most used first; without it
    // the completion offers the presets only.
    using PastDescriptions = std::function<std::vector<std::string>(const std::string& category)>;
    void SetPastDescriptions(PastDescriptions past) { past_ = std::move(past); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // A cell took a new value.
    void cellEdited(int row, int column) const;
    // Typed text that is no amount was refused; the cell kept its amount.
    void amountRefused(const QModelIndex& index) const;

private:
    // What the 摘要 completion offers for the row: presets, then past ones not among them.
    QStringList DescriptionChoices(const QModelIndex& index) const;

    const ledger::CategoryList& categories_;
    PastDescriptions past_;
};

}  // namespace mainwindow
