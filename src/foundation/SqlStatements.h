#pragma once
// The one way to write a statement over a list of fields: names come from code only, every value
// is bound in the order of the fields.

#include <QString>
#include <QStringList>

namespace velk {

// "UPDATE table SET a=?,b=? WHERE key=?": the field values, then the key's.
QString updateStatement(const QString& table, const QStringList& fields, const QString& key);
// "INSERT INTO table(a,b) VALUES(?,?)".
QString insertStatement(const QString& table, const QStringList& fields);

} // namespace velk
