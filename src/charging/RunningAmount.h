#pragma once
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

    double intzje() const { return m_intzje; }
    double intQdje() const { return m_intQdje; }
    double intHdje() const { return m_intHdje; }
    QString cardKind() const { return m_kind; }
    QSqlError lastError() const { return m_error; }

private:
    bool compute();
    QString getKlx(bool& ok);

    QString m_strkh;
    QString m_strZh;
    QString m_kind;
    double m_intzje = 0;
    double m_intQdje = 0;
    double m_intHdje = 0;
    QSqlError m_error;
};

} // namespace velk
