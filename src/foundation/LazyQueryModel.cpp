#include "foundation/LazyQueryModel.h"

#include "foundation/Database.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

bool LazyQueryModel::setBoundQuery(const QString& sql, const QVariantList& values,
                                   const QStringList& captions, QSqlError* error)
{
    m_sql = sql;
    m_values = values;
    m_captions = captions;
    return reload(error);
}

void LazyQueryModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignment.insert(column, alignment);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

QVariant LazyQueryModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid()) {
        const auto a = m_alignment.constFind(index.column());
        if (a != m_alignment.constEnd())
            return QVariant::fromValue(*a | Qt::AlignVCenter);
    }
    const QVariant v = QSqlQueryModel::data(index, role);
    // A view would show a stored REAL to six digits in the locale's form ("123,457"): show the
    // number as stored.
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
        return vbCStr(v.toDouble());
    return v;
}

bool LazyQueryModel::reload(QSqlError* error)
{
    QSqlQuery q(dbConn());
    bool ran = q.prepare(m_sql);
    if (ran) {
        for (const QVariant& v : m_values)
            q.addBindValue(v);
        ran = q.exec();
    }
    if (!ran) {
        if (error)
            *error = q.lastError();
        clear();
        return false;
    }
    setQuery(std::move(q));
    for (int i = 0; i < m_captions.size() && i < columnCount(); ++i)
        setHeaderData(i, Qt::Horizontal, m_captions[i]);
    if (lastError().isValid()) {
        if (error)
            *error = lastError();
        return false;
    }
    return true;
}

void LazyQueryModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

} // namespace velk
