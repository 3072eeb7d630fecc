/*
 * A date editor made of a line edit and a calendar button, with date_ as the one value behind it.
 * Show writes date_ back as yyyy/MM/dd. When editing finishes, TakeTyped parses the text and
 * either passes it to setDate or restores the text and emits refused. setDate clamps into [min_,
 * max_] and emits dateChanged only when the stored date changes. The calendar popup is created on
 * first use and also feeds setDate. The event filter on the edit handles the calendar keys, day
 * stepping and selecting all on focus.
 */
#include "platform/datefield.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace platform {
namespace {

const QString kFormat = QStringLiteral("yyyy/MM/dd");

}  // namespace

DateField::DateField(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    button_->setText(QStringLiteral("▼"));
    button_->setFocusPolicy(Qt::NoFocus);  // F4 or Alt+Down reach the calendar by keys
    button_->setAccessibleName(QStringLiteral("カレンダー"));
    button_->setToolTip(QStringLiteral("カレンダー (F4)"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    // Focus given to the field goes on to the line edit.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->setInputMethodHints(Qt::ImhDate | Qt::ImhPreferNumbers);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::editingFinished, this, &DateField::TakeTyped);
    connect(button_, &QToolButton::clicked, this, &DateField::ShowCalendar);
    Show();
}

std::optional<QDate> DateField::Parse(const QString& typed, const QDate& shown) {
    QString text = typed.trimmed();
    // Full-width digits and separators as the input method writes them.
    for (QChar& c : text) {
        // Full-width ASCII forms (U+FF01 to U+FF5E) shift down by 0xFEE0 to plain ASCII, so "２"
        // (U+FF12) becomes "2".
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
    }
    static const QRegularExpression kWhole(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // "10/27" takes the shown date's year, so with a 2025 date it reads as 2025-10-27. The
    // captured digits of a typed year are used as they stand.
    static const QRegularExpression kParts(
        QStringLiteral("^(?:(\\d{1,4})[/.\\-])?(\\d{1,2})[/.\\-](\\d{1,2})$"));
    QRegularExpressionMatch m = kWhole.match(text);
    int year = 0;
    int month = 0;
    int day = 0;
    if (m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (m = kParts.match(text); m.hasMatch()) {
        year = m.captured(1).isEmpty() ? shown.year() : m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    // Out-of-calendar values such as month 13 or "2026/02/30" make an invalid QDate and give
    // nullopt.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void DateField::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    // std::clamp needs min_ not to be after max_.
    const QDate clamped = std::clamp(date, min_, max_);
    const bool changed = clamped != date_;
    date_ = clamped;
    Show();
    if (changed)
        emit dateChanged(date_);
}

void DateField::setDateRange(const QDate& min, const QDate& max) {
    min_ = min;
    max_ = max;
    // Reapplying the current date clamps it into the new range and emits dateChanged if that moves
    // it.
    setDate(date_);
}

void DateField::Show() {
    edit_->setText(date_.toString(kFormat));
}

void DateField::TakeTyped() {
    // Leaving the field without changing its text takes nothing and emits nothing.
    if (edit_->text() == date_.toString(kFormat))
        return;
    const std::optional<QDate> typed = Parse(edit_->text(), date_);
    // A valid date outside the range gets the same refusal. The text is saved first because Show
    // overwrites it.
    if (!typed || *typed < min_ || *typed > max_) {
        const QString text = edit_->text();
        Show();
        emit refused(
            QStringLiteral("「%1」は日付として読めません。2026/10/27 のように入力してください。")
                .arg(text.left(20)));
        return;
    }
    setDate(*typed);
}

void DateField::ShowCalendar() {
    // Created once and kept. The Popup flag makes it a top-level window that closes on a click
    // elsewhere.
    if (calendar_ == nullptr) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("calendarPopup"));
        connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& date) {
            calendar_->hide();
            setDate(date);
            edit_->setFocus();
        });
        connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
            calendar_->hide();
            setDate(date);
            edit_->setFocus();
        });
    }
    // Pending typed text is taken first, so the calendar opens on the date the user just typed.
    TakeTyped();
    calendar_->setDateRange(min_, max_);
    calendar_->setSelectedDate(date_);
    calendar_->adjustSize();
    // Placed just below the field, in screen coordinates.
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
            ShowCalendar();
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && mods == Qt::NoModifier) {
            TakeTyped();
            // Up steps one day forward and Down one back, after taking any typed text. setDate
            // keeps the result in range.
            setDate(date_.addDays(key->key() == Qt::Key_Up ? 1 : -1));
            edit_->selectAll();
            return true;
        }
    }
    if (watched == edit_ && event->type() == QEvent::FocusIn) {
        // Entered by keys or a click alike, the whole date is selected: typing replaces it.
        QMetaObject::invokeMethod(edit_, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void DateField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        button_->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

}  // namespace platform
