#pragma once
// A deposit or reminder typed by the cashier (the front desk's boxes, the deposit and reminder
// dialogs), checked before anything is stored: a number, not negative, within what the column
// holds. A deposit may have a fraction.

#include "foundation/Outcome.h"

#include <QSqlError>
#include <QString>

namespace velk {

enum class TableValue { Deposit, Reminder };

struct TypedTableValue {
    bool ok = false;
    double value = 0;
    QString message; // why it was refused (shown with the exclamation icon)
};

// An empty text is refused too; callers that allow an empty box decide before.
TypedTableValue checkTableValue(TableValue which, const QString& text);

// The largest reminder in minutes: a 32-bit count.
constexpr double kMaxReminderMinutes = 2147483647.0;

// Stores a checked value into the table's row (fwfl or tx).
Outcome storeTableValue(TableValue which, double value, int zhao);

} // namespace velk
