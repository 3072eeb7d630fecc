/*
 * Carries out the page's cell and row commands on the DayModel through the DayGrid, and hands each
 * change that reaches the model to the PageProtocol, which writes the day and refreshes the
 * balances. Paste and Delete first commit any open cell edit through FinishEditing and stop when
 * it is refused, so a half-typed value is neither overwritten nor lost. Paste saves through
 * CellEdited and Delete through SaveEdits, while Copy and Append call no save.
 */
#include "mainwindow/rowcommands.h"

#include "ledger/amount.h"
#include "ledger/categorylist.h"
#include "ledger/cp932.h"
#include "ledger/numberformat.h"
#include "mainwindow/daygrid.h"
#include "mainwindow/daymodel.h"
#include "mainwindow/pageprotocol.h"
#include "platform/amounttext.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace mainwindow {

RowCommands::RowCommands(QWidget& window, PageProtocol& page, DayGrid& grid, DayModel& model,
                         const ledger::CategoryList& categories, platform::Prompts& prompts)
    : window_(window),
      page_(page),
      grid_(grid),
      model_(model),
      categories_(categories),
      prompts_(prompts) {}

void RowCommands::Copy() {
    // Only the bottom-right cell of a selection is copied; with nothing selected the index is
    // invalid and the clipboard is left alone.
    const QModelIndex cell = grid_.BottomRightSelected();
    if (cell.isValid())
        QGuiApplication::clipboard()->setText(model_.Text(cell.row(), cell.column()));
}

void RowCommands::Paste() {
    const QModelIndex cell = grid_.BottomRightSelected();
    if (!cell.isValid())
        return;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasText())
        return;
    // One entry is one line of the month file: line breaks become blanks.
    QString text = clip->text();
    // Each character is replaced on its own, so "\r\n" becomes two blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The open edit is committed before the comparison and setData below, so they act on the
    // cell's committed value.
    if (!grid_.FinishEditing())
        return;
    if (cell.column() == DayModel::kCategory) {
        // 費目 stays a pick: pasted text is taken only when it names a category, and then
        // as the list writes it.
        std::string name;
        // Text with no CP932 form leaves `name` empty, which the next line treats as no category.
        try {
            name = platform::ToCp932(text.trimmed());
        } catch (const ledger::Cp932Error&) {
        }
        const int k = name.empty() ? -1 : categories_.CategoryIndex(name);
        if (k < 0) {
            prompts_.Error(
                &window_, QStringLiteral("「%1」は費目にありません。費目は一覧から選んでください。")
                              .arg(text.trimmed().left(40)));
            return;
        }
        text = platform::FromCp932(categories_.Name(k));
    }
    if (cell.column() == DayModel::kAmount) {
        // A pasted amount passes the same rule as a typed one.
        std::optional<QString> amount = platform::AmountToStore(text);
        // A refused amount puts the hint on the cell and leaves its value as it was.
        if (!amount) {
            grid_.ShowHint(cell, platform::kAmountRefused);
            return;
        }
        text = *amount;
    }
    // Pasting the value the cell already holds is no edit: nothing is saved.
    if (text == model_.Text(cell.row(), cell.column()))
        return;
    // For the other columns setData decides; a refusal is told only for 口座, and any other refusal
    // leaves the cell silently.
    if (model_.setData(cell, text)) {
        page_.CellEdited(cell.row());
    } else if (cell.column() == DayModel::kAccount) {
        prompts_.Error(&window_,
                       QStringLiteral("「%1」は口座にありません。口座は一覧から選んでください。")
                           .arg(text.trimmed().left(40)));
    }
}

void RowCommands::Append() {
    // Unlike Paste and Delete, the row is appended whatever FinishEditing answers.
    grid_.FinishEditing();
    model_.AppendEmptyRow();
    grid_.SelectRowStart(model_.rowCount() - 1);
    grid_.setFocus();
}

void RowCommands::DeleteSelected() {
    Delete(grid_.LowestSelectedRow());
}

void RowCommands::DeleteUnderPointer() {
    Delete(grid_.RowAtLastPress());
}

QString RowCommands::Summary(int row) const {
    QStringList parts;
    for (int column = 0; column < DayModel::kColumns; ++column) {
        QString text = model_.Text(row, column);
        if (text.isEmpty())
            continue;
        // The amount is read again from its stored bytes and written with separators by "#,0.##";
        // an amount that does not parse is shown as stored.
        if (column == DayModel::kAmount) {
            if (std::optional<ledger::Amount> amount =
                    ledger::ParseAmount(model_.Bytes(row, column))) {
                text = QString::fromStdString(ledger::FormatNumber(*amount, "#,0.##"));
            }
        }
        // A cell over 40 characters keeps its first 40 and an ellipsis, so 45 characters show as
        // 41.
        if (text.size() > 40)
            text = text.left(40) + QChar(0x2026);
        parts << text;
    }
    return parts.join(QChar(0x3000));
}

void RowCommands::Delete(int row) {
    // A row outside the model, such as a negative one, does nothing.
    if (row < 0 || row >= model_.rowCount())
        return;
    if (!grid_.FinishEditing())
        return;
    // With no current cell the column is -1; it becomes 0 so the cursor can be placed again after
    // the delete.
    const int column = std::max(grid_.currentIndex().column(), 0);
    // The sole row, when it is empty, is removed or cleared without a question: nothing on it can
    // be lost.
    const bool onlyEmptyRow = model_.rowCount() == 1 && model_.IsRowEmpty(row);
    // The question names the row, so the wrong one is never deleted unseen.
    if (!onlyEmptyRow &&
        prompts_.Message(
            &window_, QStringLiteral("確認"),
            QStringLiteral("行を削除します。よろしいですか？") +
                (model_.IsRowEmpty(row) ? QString() : QStringLiteral("\n") + Summary(row)),
            platform::Prompts::Icon::Question,
            platform::Prompts::Buttons::OkCancel) != platform::Prompts::Answer::Ok) {
        return;
    }
    model_.RemoveOrClearRow(row);
    // The cursor stays at that place, on the row that moved up (or the new last row), so the
    // next delete has its row.
    grid_.PlaceCursor(row, column);
    grid_.setFocus();
    page_.SaveEdits();
}

}  // namespace mainwindow
