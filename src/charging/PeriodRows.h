#pragma once
// The rows the tariff period and tariff plan editors show and store: read as records, written
// back as the new and changed rows in one transaction.

#include "foundation/Outcome.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace velk {

// Where an editor's rows are stored: the row key column, the fields every save writes (in this
// order), and the fields only a new row writes (the extras it was added with).
struct PeriodStorage {
    QString table;
    QString keyColumn;
    QStringList fields;
    QStringList newRowFields;
};

struct PeriodChange {
    QVariant key; // invalid for a new row
    QVariantMap values;
};

// The tariff periods of every table, in table order (jfbz).
QList<QSqlRecord> tariffPeriodRows(Outcome* outcome);
// The periods of the plan of that name, in the order they were added (jfbzfa, with rowid).
QList<QSqlRecord> planPeriodRows(const QString& name, Outcome* outcome);

// Writes the changed rows and inserts the new ones, all or none.
Outcome storePeriodChanges(const PeriodStorage& storage, const QList<PeriodChange>& changes);
// Deletes the stored row of that key.
Outcome deletePeriodRow(const PeriodStorage& storage, const QVariant& key);

} // namespace velk
