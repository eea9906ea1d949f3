/*
 * Sets up the member consumption summary window on the shared query window, with one dictionary
 * code for both the condition fields and the grid layout.
 */
#include "reports/ui/FrmHYxfHz.h"

#include "foundation/ui/SubWindow.h"

namespace velk {

FrmHYxfHz::FrmHYxfHz(QWidget* parent)
    : MemberQueryWindow(MemberQuery::Summary, DictCode::summary, DictCode::summary, parent)
{
    setObjectName(QStringLiteral("FrmHYxfHz"));
    setWindowTitle(caption());
    load();
}

FrmHYxfHz* FrmHYxfHz::open() { return openSubWindow<FrmHYxfHz>(QStringLiteral("FrmHYxfHz")); }

} // namespace velk
