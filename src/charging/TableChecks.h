#pragma once
#include <QSqlError>
#include <QString>

namespace velk {

// True when the table has an open bill row (end time not set). A table text that is not a
// number has none. A database error gives false with the error in *error.
bool TableInUse(const QString& table, QSqlError* error = nullptr);

// Whether an operator may grant a discount rate (tenths), and the refusal to show.
struct DiscountCheck {
    bool allowed = false;
    QString message; // exclamation; empty when nothing is to be shown
    QSqlError error;
};
DiscountCheck checkDiscount(const QString& operatorName, double rate);

// checkDiscount, showing its refusal as an exclamation.
bool DiscountAllowed(const QString& operatorName, double rate);

} // namespace velk
