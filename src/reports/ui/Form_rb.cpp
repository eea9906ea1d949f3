/*
 * Shows the daily report for a business date or a settlement-time range. Two date-time pickers and
 * a check box are added to StatementWindow's body. The box switches the pickers between a
 * date-only and a date-with-time display, keeping the hidden times in two members. find recomputes
 * the statement from the pickers in the current mode, and closeMarks supplies the day close.
 */
#include "reports/ui/Form_rb.h"

#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/ui/SubWindow.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk {

Form_rb::Form_rb(QWidget* parent)
    : StatementWindow(StatementKind::Day, QStringLiteral("营业日报"),
                      {{"PrintView", "预览", nullptr},
                       {"print", "打印", nullptr},
                       {"Add", "结账", "本营业日结账"},
                       {"Find", "查询", nullptr},
                       {"Help", "帮助", nullptr},
                       {"Calc", "计算器", nullptr},
                       {"Quit", "退出", nullptr}},
                      parent)
{
    setObjectName(QStringLiteral("Form_rb"));
    setWindowTitle(caption());

    // A night's range: the business date from midnight to six the next morning.
    const QDate d = session().yyDate;
    // The in-class defaults of m_fromTime and m_toTime are read here. They are set before the
    // constructor body runs, so the range starts at the date's midnight and ends at six on the
    // next date.
    m_from = new QDateTimeEdit(QDateTime(d, m_fromTime), this);
    m_from->setObjectName(QStringLiteral("drc"));
    m_to = new QDateTimeEdit(QDateTime(d.addDays(1), m_toTime), this);
    m_to->setObjectName(QStringLiteral("Drc1"));
    for (QDateTimeEdit* e : {m_from, m_to})
        e->setCalendarPopup(true);
    m_range = new QCheckBox(QStringLiteral("营业日日报使用时间条件"), this);
    m_range->setObjectName(QStringLiteral("ChckTime"));
    // Called once before the connect, so the pickers start date-only. Their times stay kept in the
    // two members until the box is checked.
    timeFormat(false);
    connect(m_range, &QCheckBox::toggled, this, &Form_rb::timeFormat);

    auto* row = new QHBoxLayout;
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("—"), this));
    row->addWidget(m_to);
    row->addSpacing(12);
    row->addWidget(m_range);
    row->addStretch(1);
    body()->addLayout(row);

    ensureReportIndexes();
    // The report is computed during construction, so the window opens already showing it.
    find();
}

Form_rb* Form_rb::open() { return openSubWindow<Form_rb>(QStringLiteral("Form_rb"), true); }

void Form_rb::timeFormat(bool range)
{
    // A picker showing the date alone drops its time: keep each time aside while it is hidden.
    const QString format =
        range ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd");
    QTime* kept[] = {&m_fromTime, &m_toTime};
    QDateTimeEdit* edits[] = {m_from, m_to};
    for (int i = 0; i < 2; ++i) {
        const QDate date = edits[i]->date();
        // A time is saved only when leaving a format that shows hours. Calling this twice in
        // date-only mode therefore never overwrites a kept time with the midnight shown.
        if (!range && edits[i]->displayFormat().contains(QLatin1Char('H')))
            *kept[i] = edits[i]->time();
        edits[i]->setDisplayFormat(format);
        // The date is read before the format change and then restored. For example, checking the
        // box on a picker dated d+1 brings back d+1 06:00.
        edits[i]->setDateTime(QDateTime(date, range ? *kept[i] : QTime(0, 0)));
    }
}

void Form_rb::find()
{
    const QDate start = m_from->date();
    // In date-only mode only the start date counts and m_to is ignored. In range mode the start
    // date goes along with both date-times.
    showStatement(m_range->isChecked() ? dailyReport(start, m_from->dateTime(), m_to->dateTime())
                                       : dailyReport(start));
}

// The day close takes no arguments, so the pickers and the range box play no part in it.
Outcome Form_rb::closeMarks() { return closeDay(); }

} // namespace velk
