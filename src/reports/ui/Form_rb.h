#pragma once
#include "reports/ui/StatementWindow.h"

#include <QTime>

class QCheckBox;
class QDateTimeEdit;

namespace velk {

// The daily report of all operators for a business date or a range of settlement times, and
// the day close.
class Form_rb : public StatementWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("营业日报"); }
    explicit Form_rb(QWidget* parent = nullptr);
    static Form_rb* open();

protected:
    Outcome closeMarks() override;
    void find() override; // hj_find

private:
    void timeFormat(bool range);

    QDateTimeEdit* m_from; // drc
    QDateTimeEdit* m_to;   // Drc1
    QCheckBox* m_range;    // ChckTime
    QTime m_fromTime{0, 0};
    QTime m_toTime{6, 0};
};

} // namespace velk
