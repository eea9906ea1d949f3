#pragma once
#include "reports/ui/StatementWindow.h"

namespace velk {

// The shift statement of the logged-in operator for the business date, computed once at
// opening, and the shift close.
class Form_dtrb : public StatementWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("操作员营业日报"); }
    explicit Form_dtrb(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame; an open one only comes to the front.
    static Form_dtrb* open();

protected:
    Outcome closeMarks() override;
};

} // namespace velk
