#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace velk {

// Adds an open log row for the logged-in operator with the window's caption. A write that
// fails is only logged to the console: it never keeps a window from opening. True when written.
bool OpenOperatorLog(const QString& caption);

// Closes every open row of the operator (trimmed) and caption, older ones left open included.
bool CloseOperatorLog(const QString& czyName, const QString& caption);

struct OperatorLogRow {
    int tag = 0;
    QString czyname;
    QString czyxm;
    QString start; // shown forms: yyyy-MM-dd HH:mm:ss, 24 hours
    QString end;
};

// Closed rows, in stored order; name empty lists every operator.
QList<OperatorLogRow> ReadOperatorLog(const QString& name = QString(), const QDate& from = QDate());
// Deletes every closed row; open rows stay.
bool ClearOperatorLog();

} // namespace velk
