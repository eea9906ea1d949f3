#pragma once
#include "reports/ui/MemberQueryWindow.h"

namespace velk {

// The member accounts with their accumulated hours and amounts, filtered by up to eight
// conditions.
class FrmHYxfHz : public MemberQueryWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("会员消费汇总查询列表"); }
    explicit FrmHYxfHz(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static FrmHYxfHz* open();
};

} // namespace velk
