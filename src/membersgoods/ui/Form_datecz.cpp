/*
 * A modal month-calendar dialog that opens on today. Pressing "确定" copies the selected date into
 * the static pickDate and accepts; pick runs the dialog and returns that date only when it was
 * accepted. Cancelling or closing the window leaves pickDate unchanged.
 */
#include "membersgoods/ui/Form_datecz.h"

#include "foundation/Clock.h"
#include "foundation/ui/Dialogs.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

QDate Form_datecz::pickDate;

Form_datecz::Form_datecz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_datecz"));
    setWindowTitle(QStringLiteral("日期"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("monthdate"));
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setSelectedDate(Clock::today());
    m_calendar->setGridVisible(true);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("Cmddate_0"));
    auto* no = new QPushButton(QStringLiteral("取消"), this);
    no->setObjectName(QStringLiteral("Cmddate_1"));
    // After a date is clicked, focus moves to the confirm button.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { m_ok->setFocus(); });
    connect(m_ok, &QPushButton::clicked, this, &Form_datecz::ok);
    connect(no, &QPushButton::clicked, this, &Form_datecz::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(no);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_calendar);
    lay->addLayout(buttons);
}

void Form_datecz::ok()
{
    // The date is stored before accept, so pick can read it once exec returns.
    pickDate = m_calendar->selectedDate();
    accept();
}

void Form_datecz::cancel() { reject(); }

std::optional<QDate> Form_datecz::pick(QWidget* parent, const QPoint& pos)
{
    Form_datecz d(parent);
    // A null point leaves Qt's default placement.
    if (!pos.isNull())
        d.move(pos);
    if (execDialog(&d) != QDialog::Accepted)
        return std::nullopt;
    return pickDate;
}

} // namespace velk
