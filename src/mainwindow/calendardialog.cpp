/*
 * A frameless dialog for picking a day, built on a QCalendarWidget subclass. CalendarGrid paints
 * today's cell itself and draws a dot under each day listed in marks_, which it fills again from
 * the MarkedDays callback on every page change. CalendarDialog lays out the skinned controls and
 * keeps the title showing the selected date. It also keeps the selected day when the month is
 * paged, by button or by keyboard, and clamps it to the new month's length. Pick calls SetDate
 * before running the dialog and returns the selection only when the dialog was accepted.
 */
#include "calendardialog.h"
#include "platform/dialogkeys.h"
#include "platform/objectnames.h"

#include "platform/fonts.h"
#include "skin/buttonface.h"
#include "skin/dialogchrome.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace mainwindow {
namespace {

// The fields map one to one; an impossible date gives an invalid QDate.
QDate ToQDate(const ledger::Date& d) {
    return QDate(d.year, d.month, d.day);
}
ledger::Date FromQDate(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

}  // namespace

CalendarGrid::CalendarGrid(const platform::Clock& clock, QWidget* parent)
    : QCalendarWidget(parent), clock_(clock) {
    // The Japanese locale gives the header its Japanese short day names.
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setNavigationBarVisible(false);
    setGridVisible(true);
    // Weekends in the ordinary text colour: only today stands out.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    // Marks belong to one month, so each page change reads them again.
    connect(this, &QCalendarWidget::currentPageChanged, this, &CalendarGrid::ReadMarks);
}

void CalendarGrid::SetMarkedDays(MarkedDays marked) {
    markedDays_ = std::move(marked);
    // Read at once, so a grid already showing a month gets its dots without waiting for a page
    // change.
    ReadMarks();
}

void CalendarGrid::ReadMarks() {
    // With no source set, no day is marked.
    marks_ = markedDays_ ? markedDays_(yearShown(), monthShown()) : std::vector<int>();
    updateCells();
}

void CalendarGrid::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    // Days of the neighbouring months, shown in the first and last rows, get neither today's style
    // nor a dot.
    const bool shownMonth = date.month() == monthShown() && date.year() == yearShown();
    if (shownMonth && date == ToQDate(clock_.Today()))
        PaintToday(painter, rect, date);
    else
        QCalendarWidget::paintCell(painter, rect, date);
    // binary_search needs marks_ in ascending order, so MarkedDays must return its days sorted.
    if (!shownMonth || !std::binary_search(marks_.begin(), marks_.end(), date.day()))
        return;
    // A day with entries: a dot low in the cell, under the day number.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kMarkColor);
    // The dot grows with the cell but keeps a 2 px minimum. For example, a 30 px cell gives 30/12
    // = 2, and a 48 px cell gives 4.
    const int r = std::max(2, rect.height() / 12);
    // The centre sits r+1 px above the bottom edge, so the whole dot stays inside the cell.
    painter->drawEllipse(QPoint(rect.center().x(), rect.bottom() - r - 1), r, r);
    painter->restore();
}

void CalendarGrid::PaintToday(QPainter* painter, const QRect& rect, QDate date) const {
    // Today: the standard cell background, then the day number bold in the today colour.
    painter->save();
    // When today is also selected it keeps the highlight background, so the selection stays
    // visible.
    painter->fillRect(rect, date == selectedDate() ? palette().color(QPalette::Highlight)
                                                   : palette().color(QPalette::Base));
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(todayColor_);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

CalendarDialog::CalendarDialog(const platform::Clock& clock, const skin::SkinImages& skin,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // Escape leaves the page date as it was; Enter takes the day selected.
    platform::DialogKeys::On(*this).Escape([this] { reject(); }).Enter([this] { accept(); });
    const skin::DialogChrome chrome =
        skin::DressDialog(*this, skin, QSize(330, 330), QStringLiteral("カレンダー"));
    skin_ = chrome.background;
    title_ = chrome.title;  // shows the selected date; dragging it moves the dialog
    title_->setAlignment(Qt::AlignCenter);

    previousMonth_ = new QToolButton(this);
    previousMonth_->setGeometry(24, 40, 42, 58);
    nextMonth_ = new QToolButton(this);
    nextMonth_->setGeometry(264, 40, 42, 58);
    // The month buttons wear the arrows of the main window's previous and next buttons,
    // captioned for the month they step by.
    skin::DressButton(previousMonth_, QStringLiteral("glyph_prev_month"));
    skin::DressButton(nextMonth_, QStringLiteral("glyph_next_month"));
    todayNote_ =
        new QLabel(QStringLiteral("<span style=\"color: rgb(200, 40, 40);\">赤太字：今日</span>"
                                  "　<span style=\"color: %1;\">●</span>：記入あり")
                       .arg(CalendarGrid::kMarkColor.name()),
                   this);
    todayNote_->setAccessibleName(QStringLiteral("赤太字：今日　●：記入あり"));
    todayNote_->setGeometry(66, 76, 198, 18);
    todayNote_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    calendar_ = new CalendarGrid(clock, this);
    calendar_->setGeometry(24, 102, 282, 178);
    calendar_->SetTodayColor(Qt::red);
    calendar_->setFont(platform::UiFont(13));

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(125, 288, 80, 26);
    // Not auto-default, so the button does not become the default button when it takes focus.
    okButton_->setAutoDefault(false);

    platform::NameControls({
        {skin_, kSkin},
        {calendar_, kCalendar},
        {title_, kTitle},
        {todayNote_, kTodayNote},
        {previousMonth_, kPreviousMonth},
        {nextMonth_, kNextMonth},
        {okButton_, kOkButton},
    });

    connect(calendar_, &QCalendarWidget::selectionChanged, this, &CalendarDialog::ShowSelectedDate);
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Paging the grid itself (keyboard) keeps the day as the month buttons do.
        if (calendar_->selectedDate().year() != year ||
            calendar_->selectedDate().month() != month) {
            QDate d = calendar_->selectedDate();
            calendar_->setSelectedDate(
                QDate(year, month, std::min(d.day(), QDate(year, month, 1).daysInMonth())));
        }
        ShowSelectedDate();
    });
    connect(previousMonth_, &QToolButton::clicked, this, [this] { MoveMonths(-1); });
    connect(nextMonth_, &QToolButton::clicked, this, [this] { MoveMonths(1); });
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(calendar_, &QCalendarWidget::activated, this,
            &QDialog::accept);  // Enter or double click
}

void CalendarDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred over its parent on every show, not only on the first.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
}

std::optional<ledger::Date> CalendarDialog::Pick(const ledger::Date& pageDate,
                                                 platform::Prompts& prompts) {
    // The grid, the marks and the title must show the page date before the dialog opens.
    SetDate(pageDate);
    if (prompts.RunDialog(*this) != QDialog::Accepted)
        return std::nullopt;
    return SelectedDate();
}

void CalendarDialog::SetDate(const ledger::Date& date) {
    calendar_->setSelectedDate(ToQDate(date));
    calendar_->setCurrentPage(date.year, date.month);
    // This read is explicit: when the month is unchanged, no currentPageChanged is emitted, and
    // the book may have changed since the last read.
    calendar_->ReadMarks();
    ShowSelectedDate();
}

ledger::Date CalendarDialog::SelectedDate() const {
    return FromQDate(calendar_->selectedDate());
}

void CalendarDialog::MoveMonths(int months) {
    ledger::Date target = SelectedDate().AddMonths(months);
    // Selecting a day in another month may emit currentPageChanged. Its handler then finds the
    // selection already in that month and leaves the day alone.
    calendar_->setSelectedDate(ToQDate(target));
    calendar_->setCurrentPage(target.year, target.month);
    ShowSelectedDate();
}

void CalendarDialog::ShowSelectedDate() {
    QDate d = calendar_->selectedDate();
    // The title reads year年month月day日 followed by the weekday name.
    title_->setText(QStringLiteral("%1年%2月%3日 %4")
                        .arg(d.year())
                        .arg(d.month())
                        .arg(d.day())
                        .arg(QString::fromUtf8(ledger::WeekdayNameJa(FromQDate(d)))));
}

}  // namespace mainwindow
