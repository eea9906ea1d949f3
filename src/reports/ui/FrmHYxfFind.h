#pragma once
#include "reports/ui/MemberQueryWindow.h"

namespace velk {

// The member consumption detail: the bills of member cards, filtered by up to eight conditions.
class FrmHYxfFind : public MemberQueryWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("会员消费查询列表"); }
    explicit FrmHYxfFind(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static FrmHYxfFind* open();
};

} // namespace velk
