/*
 * Edits the recurring templates in a modal dialog. Edit copies the book, the categories and today
 * into the window, fills one table row per template and runs the dialog. Choosing a row shows that
 * template in the side fields through ShowTemplate. Each later edit is read back by FieldsChanged
 * into a copy of the template, stored into book_ and redrawn as its row. The filling_ flag stops
 * field signals fired during filling from writing back. Saving first offers occurrences left
 * behind by an earlier first date, then hands book_ to save_. Cancel, Escape and the window's
 * close all go through CloseByEscape.
 */
#include "recurring/recurringwindow.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "ledger/amount.h"
#include "ledger/date.h"
#include "ledger/numberformat.h"
#include "platform/amounttext.h"
#include "platform/datefield.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/textcodec.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace recurring {
namespace {

using Icon = platform::Prompts::Icon;
using Buttons = platform::Prompts::Buttons;
using Answer = platform::Prompts::Answer;
using Kind = ledger::RecurrenceRule::Kind;

// The rules in the order of their list.
constexpr Kind kRules[] = {Kind::MonthDay, Kind::LastDay, Kind::EveryMonths, Kind::Yearly,
                           Kind::Weekly};
// Indexes into this list are used as weekday numbers both for rule.n of a weekly rule and for
// Date::Weekday(). The weekday combo takes its items in this order.
const char16_t* const kWeekdays[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                     u"木曜日", u"金曜日", u"土曜日"};

QDate ToQDate(const ledger::Date& d) {
    return QDate(d.year, d.month, d.day);
}
ledger::Date FromQDate(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

// The Yearly text reads the month and day from the first date, not from rule.n, which
// FieldsChanged sets to 12. Weekly takes n % 7 so the index stays within the seven names; for
// example, n = 3 gives 毎週水曜日.
QString RuleText(const ledger::RecurringTemplate& t) {
    switch (t.rule.kind) {
        case Kind::MonthDay:
            return QStringLiteral("毎月%1日").arg(t.rule.n);
        case Kind::LastDay:
            return QStringLiteral("毎月末日");
        case Kind::EveryMonths:
            return QStringLiteral("%1か月ごと").arg(t.rule.n);
        case Kind::Yearly:
            return QStringLiteral("毎年%1月%2日").arg(t.first.month).arg(t.first.day);
        case Kind::Weekly:
            return QStringLiteral("毎週") + QString::fromUtf16(kWeekdays[t.rule.n % 7]);
    }
    return {};
}

}  // namespace

RecurringWindow::RecurringWindow(platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("定期入力"));
    setFont(platform::UiFont(12));
    list_ = new QTableWidget(0, 5, this);
    list_->setHorizontalHeaderLabels({QStringLiteral("費目"), QStringLiteral("摘要"),
                                      QStringLiteral("金額"), QStringLiteral("規則"),
                                      QStringLiteral("次回")});
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(22);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTabKeyNavigation(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    // The last column stretches, so only the first four get fixed widths.
    for (auto [column, width] : {std::pair{0, 90}, {1, 110}, {2, 80}, {3, 110}})
        list_->setColumnWidth(column, width);

    category_ = new QComboBox(this);
    description_ = new QLineEdit(this);
    amount_ = new QLineEdit(this);
    amount_->setAlignment(Qt::AlignRight);
    memo_ = new QLineEdit(this);
    rule_ = new QComboBox(this);
    rule_->addItems({QStringLiteral("毎月 指定日"), QStringLiteral("毎月 末日"),
                     QStringLiteral("数か月ごと"), QStringLiteral("毎年"), QStringLiteral("毎週")});
    number_ = new QSpinBox(this);
    weekday_ = new QComboBox(this);
    for (const char16_t* name : kWeekdays)
        weekday_->addItem(QString::fromUtf16(name));
    first_ = new platform::DateField(this);
    hasLast_ = new QCheckBox(QStringLiteral("終了日"), this);
    last_ = new platform::DateField(this);
    first_->editor().setAccessibleName(QStringLiteral("開始日"));
    last_->editor().setAccessibleName(QStringLiteral("終了日"));
    for (platform::DateField* date : {first_, last_}) {
        date->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
        // A date the field refuses is explained in the note below the fields.
        connect(date, &platform::DateField::refused, this,
                [this](const QString& why) { note_->setText(why); });
    }
    shift_ = new QComboBox(this);
    shift_->addItems(
        {QStringLiteral("そのまま"), QStringLiteral("前の金曜日"), QStringLiteral("次の月曜日")});
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    addButton_ = new QPushButton(QStringLiteral("追加"), this);
    deleteButton_ = new QPushButton(QStringLiteral("削除"), this);
    saveButton_ = new QPushButton(QStringLiteral("保存して閉じる"), this);
    cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
    // With auto-default off, Enter is not taken by a focused button but by the DialogKeys handler
    // below.
    for (QPushButton* b : {addButton_, deleteButton_, saveButton_, cancelButton_})
        b->setAutoDefault(false);
    addButton_->setToolTip(QStringLiteral("追加 (Ctrl+N)"));
    deleteButton_->setToolTip(QStringLiteral("削除 (Ctrl+D)"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("費目"), category_);
    fields->addRow(QStringLiteral("摘要"), description_);
    fields->addRow(QStringLiteral("金額"), amount_);
    fields->addRow(QStringLiteral("メモ"), memo_);
    fields->addRow(QStringLiteral("規則"), rule_);
    fields->addRow(QStringLiteral("日・か月"), number_);
    fields->addRow(QStringLiteral("曜日"), weekday_);
    fields->addRow(QStringLiteral("開始日"), first_);
    fields->addRow(hasLast_, last_);
    fields->addRow(QStringLiteral("土日の場合"), shift_);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addWidget(note_);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 3);
    body->addLayout(side, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton_);
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(860, 440);

    platform::NameControls({
        {list_, kList},
        {category_, kCategory},
        {description_, kDescription},
        {amount_, kAmount},
        {memo_, kMemo},
        {rule_, kRule},
        {number_, kNumber},
        {weekday_, kWeekday},
        {first_, kFirst},
        {hasLast_, kHasLast},
        {last_, kLast},
        {shift_, kShift},
        {note_, kNote},
        {addButton_, kAddButton},
        {deleteButton_, kDeleteButton},
        {saveButton_, kSaveButton},
        {cancelButton_, kCancelButton},
    });

    // The first argument of currentCellChanged is the new current row, or -1 when no row is
    // current.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowTemplate(row); });
    for (QComboBox* combo : {category_, rule_, weekday_, shift_})
        connect(combo, &QComboBox::currentIndexChanged, this, &RecurringWindow::FieldsChanged);
    for (QLineEdit* line : {description_, amount_, memo_})
        connect(line, &QLineEdit::textEdited, this, &RecurringWindow::FieldsChanged);
    connect(number_, &QSpinBox::valueChanged, this, &RecurringWindow::FieldsChanged);
    connect(first_, &platform::DateField::dateChanged, this, &RecurringWindow::FieldsChanged);
    connect(last_, &platform::DateField::dateChanged, this, &RecurringWindow::FieldsChanged);
    connect(hasLast_, &QCheckBox::toggled, this, &RecurringWindow::FieldsChanged);
    connect(addButton_, &QPushButton::clicked, this, &RecurringWindow::AddTemplate);
    connect(deleteButton_, &QPushButton::clicked, this, &RecurringWindow::DeleteTemplate);
    connect(saveButton_, &QPushButton::clicked, this, &RecurringWindow::SaveAndClose);
    // Cancel asks the same question as Escape before edits are dropped.
    connect(cancelButton_, &QPushButton::clicked, this, &RecurringWindow::CloseByEscape);
    // Enter outside the list saves, as 保存して閉じる does.
    platform::DialogKeys::On(*this).Escape([this] { CloseByEscape(); }).Enter([this] {
        // Enter on the list does not save.
        if (!list_->hasFocus())
            SaveAndClose();
    });
    auto* addKey = new QAction(this);
    addKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(addKey, &QAction::triggered, this, &RecurringWindow::AddTemplate);
    auto* deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(deleteKey, &QAction::triggered, this, &RecurringWindow::DeleteTemplate);
    addActions({addKey, deleteKey});
}

// Resets every per-session state, so the same window can be opened again for another book.
// filling_ stays true while rows and the category combo are rebuilt, so their signals store
// nothing.
void RecurringWindow::Edit(const ledger::RecurringBook& book,
                           const ledger::CategoryList& categories, const ledger::Date& today,
                           SaveRecurring save) {
    book_ = book;
    categories_ = categories;
    today_ = today;
    save_ = std::move(save);
    edited_ = false;
    closing_ = false;
    filling_ = true;
    category_->clear();
    for (const std::string& name : categories_.Names())
        category_->addItem(platform::FromCp932(name));
    list_->setRowCount(book_.size());
    firstAtOpen_.clear();
    for (int r = 0; r < book_.size(); ++r) {
        FillRow(r);
        // firstAtOpen_ runs parallel to book_, one entry per template. AddTemplate and
        // DeleteTemplate keep the two lists in step.
        firstAtOpen_.push_back(book_.Template(r).first);
    }
    filling_ = false;
    if (book_.size() > 0) {
        list_->setCurrentCell(0, 0);
        // ShowTemplate is called directly because setCurrentCell emits no change when (0,0) was
        // already current from an earlier session.
        ShowTemplate(0);
    } else {
        // With no templates, -1 disables every field.
        ShowTemplate(-1);
    }
    list_->setFocus();
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    prompts_.RunDialog(*this);
}

// Replaces all five cells of the row with new items. An amount that does not parse is shown as 0.
// A template with no next date shows a dash. A category missing from the list is shown in red with
// a tooltip.
void RecurringWindow::FillRow(int row) {
    const ledger::RecurringTemplate& t = book_.Template(row);
    const std::optional<ledger::Date> next = t.NextDate();
    const QString cells[] = {
        platform::FromCp932(t.row[0]), platform::FromCp932(t.row[1]),
        QString::fromStdString(ledger::FormatNumber(ledger::AmountOrZero(t.row[2]), "#,0.##")),
        RuleText(t),
        next ? platform::FromUtf8(ledger::FormatPageDate(*next)) : QStringLiteral("―")};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c == 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == 0 && categories_.CategoryIndex(t.row[0]) < 0) {
            item->setForeground(QColor(200, 30, 30));
            item->setToolTip(QStringLiteral("費目リストにない費目です。入力されません。"));
        }
        list_->setItem(row, c, item);
    }
}

// Enables the fields only for a row inside the book. With no valid row it clears the note and
// stops. Otherwise it fills every field under filling_, so the combo, line and spin box signals do
// not call FieldsChanged.
void RecurringWindow::ShowTemplate(int row) {
    const bool any = row >= 0 && row < book_.size();
    for (QWidget* w :
         std::initializer_list<QWidget*>{category_, description_, amount_, memo_, rule_, number_,
                                         weekday_, first_, hasLast_, last_, shift_, deleteButton_})
        w->setEnabled(any);
    note_->clear();
    if (!any)
        return;
    filling_ = true;
    const ledger::RecurringTemplate& t = book_.Template(row);
    const int position = categories_.CategoryIndex(t.row[0]);
    // A missing category is appended after the list's names. With 8 categories it becomes item 8
    // and is selected.
    if (position < 0) {
        // A category no longer in the list is shown as it is until another is picked.
        category_->addItem(platform::FromCp932(t.row[0]));
        category_->setCurrentIndex(category_->count() - 1);
        note_->setText(QStringLiteral("この費目は費目リストにないため、入力されません。"));
    } else {
        // Drops any extra item appended for an earlier template. For example, 9 items shrink back
        // to 8 before a listed category is selected.
        while (category_->count() > categories_.size())
            category_->removeItem(category_->count() - 1);
        category_->setCurrentIndex(position);
    }
    description_->setText(platform::FromCp932(t.row[1]));
    amount_->setText(platform::FromCp932(t.row[2]));
    memo_->setText(platform::FromCp932(t.row[3]));
    for (int k = 0; k < 5; ++k) {
        if (kRules[k] == t.rule.kind)
            rule_->setCurrentIndex(k);
    }
    // Sets the spin box's range before its value. Otherwise an every-60-months rule would be
    // clamped to the day range's 31.
    ShowRuleFields();
    if (t.rule.kind == Kind::MonthDay || t.rule.kind == Kind::EveryMonths)
        number_->setValue(t.rule.n);
    // For any rule other than weekly, the combo shows the first date's weekday, ready if the rule
    // is switched to weekly.
    weekday_->setCurrentIndex(t.rule.kind == Kind::Weekly ? t.rule.n : t.first.Weekday());
    first_->setDate(ToQDate(t.first));
    hasLast_->setChecked(t.last.has_value());
    // With no last date, the disabled field shows the first date.
    last_->setDate(ToQDate(t.last.value_or(t.first)));
    last_->setEnabled(t.last.has_value());
    shift_->setCurrentIndex(static_cast<int>(t.shift));
    filling_ = false;
}

// The clamp maps an index of -1 (an empty combo) to the month-day rule. The range is 1 to 120 for
// months between and 1 to 31 for a day.
void RecurringWindow::ShowRuleFields() {
    const Kind kind = kRules[std::clamp(rule_->currentIndex(), 0, 4)];
    number_->setEnabled(kind == Kind::MonthDay || kind == Kind::EveryMonths);
    number_->setRange(1, kind == Kind::EveryMonths ? 120 : 31);
    number_->setSuffix(kind == Kind::EveryMonths ? QStringLiteral(" か月ごと")
                                                 : QStringLiteral(" 日"));
    weekday_->setEnabled(kind == Kind::Weekly);
}

// AmountToStore gives an empty result for text that is not an amount. Only that case writes the
// note.
bool RecurringWindow::AmountAccepted() {
    if (platform::AmountToStore(amount_->text()))
        return true;
    note_->setText(QStringLiteral("金額は数字で入力してください"));
    return false;
}

// Reads every field into a copy of the current template and stores it back. Nothing happens while
// filling or with no valid row.
void RecurringWindow::FieldsChanged() {
    const int row = list_->currentRow();
    if (filling_ || row < 0 || row >= book_.size())
        return;
    ShowRuleFields();
    last_->setEnabled(hasLast_->isChecked());
    ledger::RecurringTemplate t = book_.Template(row);
    note_->clear();
    try {
        // The appended item for a missing category lies past categories_.size(), so row[0] keeps
        // the missing name until a listed one is picked.
        if (category_->currentIndex() >= 0 && category_->currentIndex() < categories_.size())
            t.row[0] = categories_.Name(category_->currentIndex());
        t.row[1] = platform::ToCp932(description_->text());
        t.row[3] = platform::ToCp932(memo_->text());
    } catch (const std::exception&) {
        note_->setText(QStringLiteral("Shift-JISで書けない文字は使えません"));
        return;
    }
    // A refused amount keeps the template's previous amount, but the other fields are still
    // stored.
    if (AmountAccepted())
        t.row[2] = platform::AmountToStore(amount_->text())->toStdString();
    const Kind kind = kRules[std::clamp(rule_->currentIndex(), 0, 4)];
    // filling_ keeps these programmatic changes from re-entering FieldsChanged. For example,
    // switching to the month-day rule with a first date on the 15th sets the number to 15;
    // switching to every-months sets it to 1.
    if (kind != t.rule.kind) {
        // A rule picked anew starts from its plain case: every month, or the first date's day.
        filling_ = true;
        number_->setValue(kind == Kind::EveryMonths ? 1 : FromQDate(first_->date()).day);
        weekday_->setCurrentIndex(FromQDate(first_->date()).Weekday());
        filling_ = false;
    }
    t.rule.kind = kind;
    // Only month-day and every-months rules take n from the spin box. Weekly takes the weekday
    // index, yearly is fixed at 12 and last-day at 1.
    t.rule.n = kind == Kind::Weekly    ? weekday_->currentIndex()
               : kind == Kind::Yearly  ? 12
               : kind == Kind::LastDay ? 1
                                       : number_->value();
    t.first = FromQDate(first_->date());
    t.last = hasLast_->isChecked() ? std::optional<ledger::Date>(FromQDate(last_->date()))
                                   : std::nullopt;
    // The shift combo has three items, so its index is clamped to 0–2 before the cast.
    t.shift = static_cast<ledger::WeekendShift>(std::clamp(shift_->currentIndex(), 0, 2));
    book_.SetTemplate(row, t);
    edited_ = true;
    FillRow(row);
}

// Does nothing without categories, because a template needs a category name. The new template
// starts with the first category, an empty description, an amount of "0", and a monthly rule on
// today's day from today.
void RecurringWindow::AddTemplate() {
    if (categories_.size() == 0)
        return;
    ledger::RecurringTemplate t;
    t.row = {categories_.Name(0), std::string(), "0", std::string()};
    t.rule = {Kind::MonthDay, today_.day};
    t.first = today_;
    // Entered up to yesterday: a new template starts with today's occurrence, never with the
    // months before it.
    t.enteredUpTo = today_.AddDays(-1);
    book_.AddTemplate(t);
    // Today is recorded as the opening first date, so only a first date moved before today counts
    // as moved back.
    firstAtOpen_.push_back(today_);
    list_->setRowCount(book_.size());
    FillRow(book_.size() - 1);
    // The new row differs from the current one, so the change signal shows it in the fields.
    list_->setCurrentCell(book_.size() - 1, 0);
    edited_ = true;
    category_->setFocus();
}

// The confirmation names the row by its description, or by its category when the description is
// empty.
void RecurringWindow::DeleteTemplate() {
    const int row = list_->currentRow();
    if (row < 0 || row >= book_.size())
        return;
    if (prompts_.Message(
            this, QStringLiteral("確認"),
            QStringLiteral("「%1」の定期入力を削除します。よろしいですか？")
                .arg(list_->item(row, 1)->text().isEmpty() ? list_->item(row, 0)->text()
                                                           : list_->item(row, 1)->text()),
            Icon::Question, Buttons::OkCancel) != Answer::Ok) {
        return;
    }
    // Removes the same index from book_, firstAtOpen_ and the table, so the three stay in step.
    book_.RemoveTemplate(row);
    firstAtOpen_.erase(firstAtOpen_.begin() + row);
    list_->removeRow(row);
    edited_ = true;
    // After removeRow, the current row is whichever the table moved to, or -1 if it is now empty.
    // That value decides what the fields show.
    ShowTemplate(list_->currentRow());
    list_->setFocus();
}

void RecurringWindow::SaveAndClose() {
    // The amount is checked only when a template is shown and its fields are enabled. A refused
    // amount keeps the window open with focus on it.
    if (list_->currentRow() >= 0 && amount_->isEnabled() && !AmountAccepted()) {
        amount_->setFocus();
        return;
    }
    // Runs before saving, so any enteredUpTo marks it sets are written with the book.
    OfferPastOccurrences();
    // A failure message from save_ keeps the window open with all edits.
    if (std::optional<QString> failure = save_(book_)) {
        prompts_.Error(this, *failure);
        return;
    }
    closing_ = true;
    accept();
}

// Looks only at templates whose first date moved earlier than it was at opening and lies no later
// than yesterday. It gathers the occurrences from the new first date up to the day before the old
// one, or up to yesterday if that is earlier. For example, a monthly rule on the 10th moved from
// April back to January gives three: January, February and March. The text shows the first and
// last of these.
void RecurringWindow::OfferPastOccurrences() {
    const ledger::Date yesterday = today_.AddDays(-1);
    for (int k = 0; k < book_.size() && static_cast<size_t>(k) < firstAtOpen_.size(); ++k) {
        ledger::RecurringTemplate t = book_.Template(k);
        const ledger::Date before = firstAtOpen_[static_cast<size_t>(k)];
        if (t.first >= before || t.first > yesterday)
            continue;
        // Entered past the old first date: the one mark of what was entered cannot tell
        // the new occurrences from those, so nothing is offered twice.
        if (t.enteredUpTo && *t.enteredUpTo >= before)
            continue;
        const std::vector<ledger::Date> missed =
            t.Occurrences(t.first.AddDays(-1), std::min(before.AddDays(-1), yesterday));
        if (missed.empty())
            continue;
        const QString name = platform::FromCp932(t.row[1].empty() ? t.row[0] : t.row[1]);
        QString when = platform::FromUtf8(ledger::FormatPageDate(missed.front()));
        if (missed.size() > 1)
            when +=
                QStringLiteral("～") + platform::FromUtf8(ledger::FormatPageDate(missed.back()));
        if (prompts_.Message(
                this, QStringLiteral("確認"),
                QStringLiteral("「%1」の開始日は過去の日付です。昨日までの%2回分（%3）も"
                               "入力しますか？\n「はい」で入力の確認に出します。")
                    .arg(name)
                    .arg(missed.size())
                    .arg(when),
                Icon::Question, Buttons::YesNo) != Answer::Yes) {
            continue;
        }
        // A yes sets enteredUpTo to the day before the first date, so those occurrences count as
        // not yet entered. A no leaves the template unchanged.
        t.enteredUpTo = t.first.AddDays(-1);
        book_.SetTemplate(k, t);
    }
}

// Asks only when something was edited. A no keeps the window open.
void RecurringWindow::CloseByEscape() {
    if (edited_ && prompts_.Message(this, QStringLiteral("確認"),
                                    QStringLiteral("変更を保存せずに閉じますか？"), Icon::Question,
                                    Buttons::YesNo) != Answer::Yes) {
        return;
    }
    // closing_ lets the overridden reject() close without asking again.
    closing_ = true;
    QDialog::reject();
}

// Closing the window by other means, such as its close button, comes here and asks through
// CloseByEscape unless a close is already under way.
void RecurringWindow::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    CloseByEscape();
}

}  // namespace recurring
