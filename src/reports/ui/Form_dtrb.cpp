/*
 * Shows the logged-in operator's shift statement through StatementWindow's Shift kind and its
 * toolbar. The statement is computed once in the constructor, and closeMarks supplies the shift
 * close for the same operator name.
 */
#include "reports/ui/Form_dtrb.h"

#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/ui/SubWindow.h"

namespace velk {

Form_dtrb::Form_dtrb(QWidget* parent)
    : StatementWindow(StatementKind::Shift, QStringLiteral("营业报告"),
                      {{"PrintView", "预览", nullptr},
                       {"print", "打印", nullptr},
                       {"Add", "对账", "对账换班"},
                       {"Help", "帮助", nullptr},
                       {"Calc", "计算器", nullptr},
                       {"Quit", "退出", nullptr}},
                      parent)
{
    setObjectName(QStringLiteral("Form_dtrb"));
    setWindowTitle(caption());
    // The indexes are ensured before the statement's query runs.
    ensureReportIndexes();
    showStatement(shiftStatement(session().czyName, session().yyDate));
}

Form_dtrb* Form_dtrb::open() { return openSubWindow<Form_dtrb>(QStringLiteral("Form_dtrb"), true); }

// The shift is closed under the operator name the statement was computed for. No date is passed.
Outcome Form_dtrb::closeMarks() { return closeShift(session().czyName); }

} // namespace velk
