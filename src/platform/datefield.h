#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace platform {

// A date as typed: "2026/10/27" (or with "-" or ".", full-width digits, "20261027", or
// "10/27" in the shown date's year) replaces the date as a whole when the field is left or
// Enter is pressed. The field is entered with its text selected, so typing starts afresh;
// Up and Down step a day, and the button (or F4, Alt+Down) opens a calendar. Text that is
// no date in range is not taken: the date stays, and `refused` says why.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    QDate date() const { return date_; }
    // Shows `date` (clamped to the range); emits dateChanged when it differs.
    void setDate(const QDate& date);
    void setDateRange(const QDate& min, const QDate& max);
    // The text box, for its accessible name and for tests.
    QLineEdit& editor() const { return *edit_; }

    // The date a text reads as, or nullopt; `shown` gives the year of "m/d".
    static std::optional<QDate> Parse(const QString& typed, const QDate& shown);

signals:
    void dateChanged(const QDate& date);
    void refused(const QString& why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TakeTyped();
    void ShowCalendar();
    void Show();

    QLineEdit* edit_;
    QToolButton* button_;
    QCalendarWidget* calendar_ = nullptr;
    QDate date_ = QDate::currentDate();
    QDate min_{1900, 1, 1};
    QDate max_{9999, 12, 31};
};

}  // namespace platform
