#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QCalendarWidget>
#include <QColor>
#include <QDialog>

#include "ledger/date.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "skin/skin.h"

class QLabel;
class QToolButton;
class QPushButton;

namespace mainwindow {

// The calendar grid of the calendar dialog: weeks from Sunday, today's cell in a bold copy
// of the font in the today colour, every text centred, and a dot under each day of the
// month shown that has entries, so a gap in the book can be seen.
class CalendarGrid : public QCalendarWidget {
    Q_OBJECT
public:
    // The days of a month (year, month) that have entries.
    using MarkedDays = std::function<std::vector<int>(int year, int month)>;
    static inline const QColor kMarkColor{42, 110, 200};

    CalendarGrid(const platform::Clock& clock, QWidget* parent = nullptr);
    void SetTodayColor(const QColor& color) { todayColor_ = color; }
    QColor TodayColor() const { return todayColor_; }
    // Where the marks come from; read again for each month shown.
    void SetMarkedDays(MarkedDays marked);
    // Reads the marks of the month shown again (the book may have changed since).
    void ReadMarks();

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    // Today's cell: the standard background, the day number bold in the today colour.
    void PaintToday(QPainter* painter, const QRect& rect, QDate date) const;

    const platform::Clock& clock_;
    QColor todayColor_ = Qt::red;
    MarkedDays markedDays_;
    std::vector<int> marks_;  // the days of the month shown
};

// The calendar dialog: picks a day for the page. OK or Enter take the selected day,
// Escape leaves the page date as it was.
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kSkin = "Imagemain";
    static constexpr const char* kCalendar = "cal";
    static constexpr const char* kTitle = "Label1";
    static constexpr const char* kTodayNote = "Label2";
    static constexpr const char* kPreviousMonth = "SpeedButton2";
    static constexpr const char* kNextMonth = "SpeedButton3";
    static constexpr const char* kOkButton = "SpeedButton1";

    CalendarDialog(const platform::Clock& clock, const skin::SkinImages& skin,
                   QWidget* parent = nullptr);

    // Shows the calendar on `pageDate`; the day picked with OK or Enter, or nullopt when it
    // was left with Escape.
    std::optional<ledger::Date> Pick(const ledger::Date& pageDate, platform::Prompts& prompts);

    // Before showing: the day to select.
    void SetDate(const ledger::Date& date);
    // The days with entries, marked in the grid.
    void SetMarkedDays(CalendarGrid::MarkedDays marked) {
        calendar_->SetMarkedDays(std::move(marked));
    }
    ledger::Date SelectedDate() const;

    // The calendar's month moved by whole months; the day is kept or clamped.
    void MoveMonths(int months);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelectedDate();  // the title line follows the calendar

    // The controls; their designer names are their object names (the constructor's table).
    QLabel* skin_;                // Imagemain
    CalendarGrid* calendar_;      // cal: the month grid
    QLabel* title_;               // Label1: the selected date
    QLabel* todayNote_;           // Label2: "赤太字：今日"
    QToolButton* previousMonth_;  // SpeedButton2
    QToolButton* nextMonth_;      // SpeedButton3
    QPushButton* okButton_;       // SpeedButton1: OK
};

}  // namespace mainwindow
