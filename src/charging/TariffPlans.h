#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velk {

// Plan names, in name order.
QStringList planNames();

// Adds a plan of one row (10/10 from 00:01 to 23:59) under name, or one more row when the name
// exists. Refusal or the database's reason in *error; nothing is written then.
bool addPlan(const QString& name, QString* error);

struct PlanPeriod {
    QVariant hybz, fhybz, kssj, jssj;
};
QList<PlanPeriod> planPeriods(const QString& name);

struct AssignResult {
    QList<int> done;
    QList<int> failed;
    QString error; // the reason of the first failure
};
// Replaces the periods of each table by the plan's, one transaction per table: a table that
// fails keeps its periods as they were and the others go on. A plan row with an empty rate or
// an unreadable time fails every table (nothing is changed).
AssignResult assignPlan(const QList<PlanPeriod>& periods, const QList<int>& tables);

} // namespace velk
