/*
 * A modeless window with a date picker and two buttons. Confirming first asks the operator once
 * more, then hands the chosen date to purgeSettledBills. It then reports either the database error
 * or completion. The window stays open afterwards, so another date can be cleared without
 * reopening it.
 */
#include "foundation/ui/FrmClearData.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Maintenance.h"
#include "foundation/Messages.h"
#include "foundation/Session.h"
#include "foundation/ui/DialogLayout.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

FrmClearData* FrmClearData::open()
{
    return openSubWindow<FrmClearData>(QStringLiteral("FrmClearData"));
}

FrmClearData::FrmClearData(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmClearData"));
    setWindowTitle(QStringLiteral("清除历史数据"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dJzrc"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    // An invalid session yyDate falls back to today, so the picker always starts on a real day.
    m_date->setDate(session().yyDate.isValid() ? session().yyDate : Clock::today());
    auto* ok = kit::button(this, QStringLiteral("Cmddate_0"), QStringLiteral("确定(&Y)"));
    auto* quit = kit::button(this, QStringLiteral("Cmddate_1"), QStringLiteral("退出"));

    layOutFieldsOverButtons(
        this, {{new QLabel(QStringLiteral("清除此日期以前的数据:"), this), 0}, {m_date, 0}},
        {ok, quit});

    connect(ok, &QPushButton::clicked, this, &FrmClearData::onOk);
    connect(quit, &QPushButton::clicked, this, &FrmClearData::onExit);
}

void FrmClearData::onOk()
{
    // Any answer but yes returns before anything is deleted.
    if (!Messages::questionDefaultNo(QStringLiteral("确认删除数据吗?"), appTitle(),
                                     MsgIcon::Exclamation))
        return;
    QSqlError error;
    // On failure the error is shown and the completion message is skipped. Nothing here closes the
    // window in either case.
    if (!purgeSettledBills(m_date->date(), &error)) {
        ShowDbError(error);
        return;
    }
    Messages::exclamation(QStringLiteral("数据清除完成"));
}

void FrmClearData::onExit() { closeOwnWindow(this); }

} // namespace velk
