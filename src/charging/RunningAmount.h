#pragma once
#include "charging/BillingRules.h"
#include "foundation/Money.h"
#include "foundation/Outcome.h"

#include <QDateTime>
#include <QSqlError>
#include <QString>

namespace velk {

// What an open table has cost so far, for display: same rate choice by card kind, period split
// and minute rules as the settlement, without discount or password. One object per use.
class ClsDQje {
public:
    void setStrkh(const QString& card) { m_strkh = card; }
    void setStrZh(const QString& table) { m_strZh = table; }

    // Computes the amounts of the table's open bill up to now. A database error comes back for
    // the window to show (and stays in lastError()); the amounts then keep their values.
    Outcome GETJe();

    Money intzje() const { return m_intzje; }
    Money intQdje() const { return m_intQdje; }
    Money intHdje() const { return m_intHdje; }
    QString cardKind() const { return m_kind; }
    QSqlError lastError() const { return m_error; }

private:
    bool compute();
    bool openBillStart(int zhao, QDateTime& ksrc, bool& found);
    bool rates(int zhao, const QDateTime& ksrc, const QDateTime& now, double& r1, double& r2);
    bool splitAmounts(int zhao, const QDateTime& ksrc, const QDateTime& now, double r1, double r2,
                      const TableRules& rules, bool& split);
    QString getKlx(bool& ok);

    QString m_strkh;
    QString m_strZh;
    QString m_kind;
    Money m_intzje;
    Money m_intQdje;
    Money m_intHdje;
    QSqlError m_error;
};

} // namespace velk
