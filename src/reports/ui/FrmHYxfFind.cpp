/*
 * Sets up the member consumption detail window on the shared member query window and opens its one
 * instance.
 */
#include "reports/ui/FrmHYxfFind.h"

#include "foundation/ui/SubWindow.h"

namespace velk {

FrmHYxfFind::FrmHYxfFind(QWidget* parent)
    : MemberQueryWindow(MemberQuery::Detail, DictCode::detailFields, DictCode::detail, parent)
{
    setObjectName(QStringLiteral("FrmHYxfFind"));
    setWindowTitle(caption());
    // The dictionary is upgraded first, so that load() reads the condition fields from the
    // upgraded dictionary.
    showOutcome(upgradeMemberDictionary());
    load();
}

FrmHYxfFind* FrmHYxfFind::open()
{
    return openSubWindow<FrmHYxfFind>(QStringLiteral("FrmHYxfFind"));
}

} // namespace velk
