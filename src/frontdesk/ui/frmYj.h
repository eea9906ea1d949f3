#pragma once
#include "frontdesk/ui/TableValueDialog.h"

namespace velk {

// The deposit the guest of the current table has paid.
class frmYj : public TableValueDialog {
    Q_OBJECT
public:
    // Opens with the table and the deposit the front desk shows.
    frmYj(const QString& table, const QString& deposit, QWidget* parent = nullptr);
};

} // namespace velk
