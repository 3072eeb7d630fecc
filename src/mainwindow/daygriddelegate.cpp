#include "daygriddelegate.h"

#include "daymodel.h"
#include "platform/amounttext.h"

#include "platform/textcodec.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace mainwindow {
namespace {

const QColor kBorder(216, 216, 216);

// The amount's editor: digits as typed, with the input method off. An input method would
// compose them full-width, which the amount rule refuses, and would take the Enter that
// finishes the amount to end its composition instead.
class AmountEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled)
            return false;
        return QLineEdit::inputMethodQuery(query);
    }
};

// The 摘要 editor: free text, the input method on, and a list of choices under it. Down (or
// Alt+Down, F4) with the list closed opens it on every choice, on the one after the text (as
// a pick list steps to its next item), so F2, Down, Enter still takes the first preset.
class DescriptionEdit : public QLineEdit {
public:
    DescriptionEdit(const QStringList& choices, QWidget* parent) : QLineEdit(parent) {
        auto* completer = new QCompleter(choices, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setModelSorting(QCompleter::UnsortedModel);
        completer->setMaxVisibleItems(12);
        completer->popup()->setFont(parent->font());  // the grid's own size
        setCompleter(completer);
        choices_ = choices;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool opens = event->key() == Qt::Key_F4 ||
                           (event->key() == Qt::Key_Down &&
                            (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0);
        if (opens && !choices_.isEmpty() && !completer()->popup()->isVisible()) {
            ShowEveryChoice();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void ShowEveryChoice() {
        QCompleter* c = completer();
        c->setCompletionPrefix(QString());
        c->complete();
        const int at = static_cast<int>(choices_.indexOf(text()));
        const int row = at < 0 ? 0 : std::min(at + 1, static_cast<int>(choices_.size()) - 1);
        c->popup()->setCurrentIndex(c->completionModel()->index(row, 0));
    }

    QStringList choices_;
};

}  // namespace

QStringList DayGridDelegate::DescriptionChoices(const QModelIndex& index) const {
    const auto* model = static_cast<const DayModel*>(index.model());
    const std::string& category = model->Bytes(index.row(), DayModel::kCategory);
    QStringList choices;
    if (const int k = categories_.CategoryIndex(category); k >= 0) {
        for (const std::string& p : categories_.Presets(k))
            choices << platform::FromCp932(p);
    }
    if (past_ && !category.empty()) {
        for (const std::string& used : past_(category)) {
            const QString text = platform::FromCp932(used);
            if (!choices.contains(text))
                choices << text;
        }
    }
    return choices;
}

DayGridDelegate::DayGridDelegate(const ledger::CategoryList& categories, platform::GridView& view)
    : platform::GridDelegate(view), categories_(categories) {}

QWidget* DayGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    QWidget* editor = nullptr;
    if (index.column() == DayModel::kCategory) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);  // pick only
        for (const std::string& name : categories_.Names())
            combo->addItem(platform::FromCp932(name));
        // With accounts, a row can be a transfer between two of them.
        const auto* dayModel = static_cast<const DayModel*>(index.model());
        if (dayModel->AccountsShown())
            combo->addItem(platform::FromCp932(ledger::TransferCategory()));
        // A pick goes into the cell at once, so the day's balance follows it.
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<DayGridDelegate*>(this)->commitData(combo); });
        editor = combo;
    } else if (index.column() == DayModel::kAccount) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->addItems(static_cast<const DayModel*>(index.model())->AccountChoices(index.row()));
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<DayGridDelegate*>(this)->commitData(combo); });
        editor = combo;
    } else if (index.column() == DayModel::kDescription) {
        auto* line = new DescriptionEdit(DescriptionChoices(index), parent);
        line->setMaxLength(std::numeric_limits<int>::max());
        line->setFrame(false);
        // A choice taken from the list goes into the cell at once, as a pick did. Enter in
        // the list takes the choice and also finishes the edit and moves on, as Enter after
        // typing does; the list hands that Enter to the editor itself, past the grid's filter.
        connect(line->completer(), qOverload<const QString&>(&QCompleter::activated), this,
                [this, line](const QString& text) {
                    if (view_.OpenEditor() != line)
                        return;  // the edit is over already
                    line->setText(text);
                    emit const_cast<DayGridDelegate*>(this)->commitData(line);
                });
        connect(line, &QLineEdit::returnPressed, this, [this, line] {
            if (view_.OpenEditor() == line)
                EnterIn(line);
        });
        editor = line;
    } else {
        auto* line =
            index.column() == DayModel::kAmount ? new AmountEdit(parent) : new QLineEdit(parent);
        // QLineEdit cuts text at 32767 characters by default: a long memo would lose its
        // end just by passing through the editor.
        line->setMaxLength(std::numeric_limits<int>::max());
        line->setFrame(false);
        if (index.column() == DayModel::kAmount)
            line->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
        editor = line;
    }
    view_.EditorOpened(editor);
    return editor;
}

void DayGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Set once when the editor opens; a later refresh must not undo what is typed.
        if (!line->property("vantrelLoaded").toBool()) {
            line->setText(text);
            line->setProperty("vantrelLoaded", true);
        }
    }
}

void DayGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* dayModel = static_cast<DayModel*>(model);
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0)
            return;  // nothing picked
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    }
    if (text == dayModel->Text(index.row(), index.column()))
        return;

    if (index.column() == DayModel::kMemo || index.column() == DayModel::kDescription) {
        // One entry is one line of the month file: line breaks become blanks.
        text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    if (index.column() == DayModel::kAmount) {
        // Stored as the plain number: "1,280" and "１２８０" count like 1280 everywhere.
        std::optional<QString> amount = platform::AmountToStore(text);
        if (!amount) {
            view_.RefuseEdit(index);
            emit amountRefused(index);
            return;
        }
        text = *amount;
        if (text == dayModel->Text(index.row(), index.column()))
            return;
    }
    if (dayModel->setData(index, text))
        emit cellEdited(index.row(), index.column());
}

void DayGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // The current cell shows as a frame, not as a selection colour over the row colours.
    if (opt.state & QStyle::State_HasFocus)
        opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
    painter->save();
    painter->setPen(kBorder);
    const QRect r = option.rect;
    if (index.column() < index.model()->columnCount() - 1)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (index.row() == index.model()->rowCount() - 1)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

}  // namespace mainwindow
