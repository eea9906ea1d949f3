#pragma once
// The date picker of the goods vouchers: a date on a month calendar.

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QPushButton;

namespace velk {

// "日期": the date picker.
class Form_datecz : public QDialog {
    Q_OBJECT
public:
    explicit Form_datecz(QWidget* parent = nullptr);

    // The last date chosen with "确定"; null until one is.
    static QDate pickDate;

    // Shows the picker modally at pos, on today; the chosen date, or nothing when cancelled.
    static std::optional<QDate> pick(QWidget* parent, const QPoint& pos = {});

    QCalendarWidget* monthdate() const { return m_calendar; }

public slots:
    void ok();     // Cmddate_0
    void cancel(); // Cmddate_1

private:
    QCalendarWidget* m_calendar;
    QPushButton* m_ok;
};

} // namespace velk
