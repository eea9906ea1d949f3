#pragma once
#include "frontdesk/ui/TableValueDialog.h"

namespace velk {

// After how many minutes the front desk reminds the operator of the current table.
class frmTX : public TableValueDialog {
    Q_OBJECT
public:
    // Opens with the table and the reminder minutes the front desk shows.
    frmTX(const QString& table, const QString& minutes, QWidget* parent = nullptr);
};

} // namespace velk
