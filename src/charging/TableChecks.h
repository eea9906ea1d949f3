#pragma once
#include "foundation/Outcome.h"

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
    // The refusal or the database error to show; ok when there is nothing to show.
    Outcome outcome() const;
};
DiscountCheck checkDiscount(const QString& operatorName, double rate);

// Whether the operator may grant a discount at all: a maximum discount above 0. For anybody
// else the front desk's discount box is locked, and a rate it shows is none of theirs.
bool mayGrantDiscount(const QString& operatorName, QSqlError* error = nullptr);

} // namespace velk
