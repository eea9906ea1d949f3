/*
 * Shows a statement's rows a page at a time. Each page wraps the caller's statement as a subquery
 * and adds either LIMIT and OFFSET (bound queries) or a condition on the trailing key columns with
 * ORDER BY and LIMIT (keyed queries). Each page runs on its own execSql statement, read to its end
 * before it goes. reload clears the state and reads the first page inside a model reset; fetchMore
 * and fetchAll append later pages with row-insert signals. m_record holds only the shown columns
 * and bounds columnCount and data, while each row in m_rows keeps its key values at the end.
 */
#include "foundation/LazyQueryModel.h"

#include "foundation/Database.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {

// Double-quotes an identifier and doubles any quote inside it, so a"b becomes "a""b".
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The rows after the last key read: the first key greater, or equal and the rest after.
QString after(const QStringList& keys, qsizetype i, const QVariantList& last, QVariantList* values)
{
    // Recurses over the keys, appending values in placeholder order. For keys a, b with last (3,
    // 7) it returns "a" >= ? AND ("a" > ? OR "b" > ?) with 3, 3, 7 appended, which selects rows
    // sorting after (3, 7).
    const QString k = quoted(keys[i]);
    if (i == keys.size() - 1) {
        *values << last[i];
        return k + QStringLiteral(" > ?");
    }
    *values << last[i] << last[i];
    return QStringLiteral("%1 >= ? AND (%1 > ? OR %2)").arg(k, after(keys, i + 1, last, values));
}

} // namespace

bool LazyQueryModel::setBoundQuery(const QString& sql, const QVariantList& values,
                                   const QStringList& captions, QSqlError* error)
{
    m_sql = sql;
    m_values = values;
    m_captions = captions;
    m_keys.clear();
    return reload(error);
}

bool LazyQueryModel::setKeyedQuery(const QString& sql, const QStringList& keys,
                                   const QVariantList& values, QSqlError* error)
{
    m_sql = sql;
    m_values = values;
    m_captions.clear();
    m_keys = keys;
    return reload(error);
}

bool LazyQueryModel::reload(QSqlError* error)
{
    // All state is cleared inside the reset, so a view never sees rows of the old statement with
    // columns of the new one.
    beginResetModel();
    m_rows.clear();
    m_lastKey.clear();
    m_headers.clear();
    m_record = QSqlRecord();
    m_error = QSqlError();
    m_atEnd = false;
    const bool ran = readPage();
    // On failure the model is left with no rows, no columns and nothing more to fetch, whatever
    // readPage had read.
    if (!ran) {
        m_rows.clear();
        m_record = QSqlRecord();
        m_atEnd = true;
    }
    // A caption only heads a column that exists; extra captions are ignored.
    for (int i = 0; i < m_captions.size() && i < m_record.count(); ++i)
        m_headers.insert(i, m_captions[i]);
    endResetModel();
    if (!ran && error)
        *error = m_error;
    return ran;
}

bool LazyQueryModel::readPage(int rows)
{
    // Wrapping lets WHERE and ORDER BY name the result's own columns, whatever the inner statement
    // joins or orders.
    QString sql = QStringLiteral("SELECT * FROM (%1)").arg(m_sql);
    QVariantList values = m_values;
    if (m_keys.isEmpty()) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // OFFSET is the count of rows already held. With rows -1, SQLite reads a negative LIMIT as
        // no limit, so fetchAll reads the rest.
        values << rows << m_rows.size();
    } else {
        // The first page has no last key yet, so it starts from the lowest keys.
        if (!m_lastKey.isEmpty())
            sql += QStringLiteral(" WHERE ") + after(m_keys, 0, m_lastKey, &values);
        QStringList order;
        for (const QString& k : m_keys)
            order << quoted(k);
        sql += QStringLiteral(" ORDER BY %1 LIMIT ?").arg(order.join(QStringLiteral(", ")));
        values << rows;
    }
    QList<QVariantList> page;
    {
        // A statement of its own, read to its end and gone with the page.
        QSqlQuery q = execSql(sql, values);
        if (q.lastError().isValid()) {
            m_error = q.lastError();
            m_atEnd = true;
            return false;
        }
        const QSqlRecord fields = q.record();
        const int count = fields.count();
        // Checked on the first page only. The last columns must be named as the keys, in order and
        // ignoring case, so keys {id} need the final column to be id.
        if (m_record.isEmpty()) {
            for (qsizetype i = 0; i < m_keys.size(); ++i)
                if (fields.fieldName(count - int(m_keys.size()) + int(i))
                        .compare(m_keys[i], Qt::CaseInsensitive) != 0) {
                    m_error =
                        QSqlError(QStringLiteral("page keys"),
                                  QStringLiteral("%1 is not among the last columns").arg(m_keys[i]),
                                  QSqlError::StatementError);
                    m_atEnd = true;
                    return false;
                }
            m_record = fields;
            m_record.clearValues();
            // The key columns are dropped from the record, so columnCount hides them while each
            // row still keeps their values.
            for (qsizetype i = 0; i < m_keys.size(); ++i)
                m_record.remove(m_record.count() - 1);
        }
        while (q.next()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << q.value(i);
            page << row;
        }
        // Stepping can fail after the statement started; the rows read in this page are then
        // dropped.
        if (q.lastError().isValid()) {
            m_error = q.lastError();
            m_atEnd = true;
            return false;
        }
    }
    // A short page means the end. With kPageRows 256, a page of 100 rows ends the list; a full
    // page of 256 leaves one more read, which may be empty. Rows -1 always ends.
    m_atEnd = rows < 0 || page.size() < rows;
    if (page.isEmpty())
        return true;
    if (!m_keys.isEmpty())
        m_lastKey = page.last().mid(page.last().size() - m_keys.size());
    const int first = int(m_rows.size());
    // The first page lies inside reload's reset, which already tells the view; later pages signal
    // their rows from the old end.
    const bool inserting = first > 0;
    if (inserting)
        beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_rows << page;
    if (inserting)
        endInsertRows();
    return true;
}

int LazyQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LazyQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

bool LazyQueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void LazyQueryModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        readPage();
}

void LazyQueryModel::fetchAll()
{
    // The rest in one statement: a condition whose rows the keys do not come in sorts them once.
    if (!m_atEnd)
        readPage(-1);
}

void LazyQueryModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // The setting stays for rows read later; rows already shown are repainted in that column.
    m_alignment.insert(column, alignment);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

QVariant LazyQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_record.count())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const auto a = m_alignment.constFind(index.column());
        // A set alignment is centred vertically as well; an unset column returns nothing and keeps
        // the view's default.
        if (a != m_alignment.constEnd())
            return QVariant::fromValue(*a | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant& v = m_rows[index.row()][index.column()];
    // A view would show a stored REAL to six digits in the locale's form ("123,457"): show the
    // number as stored.
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
        return shownText(v);
    return v;
}

QVariant LazyQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        // A caption or a header set later takes precedence over the field name.
        const auto h = m_headers.constFind(section);
        if (h != m_headers.constEnd())
            return *h;
        if (section >= 0 && section < m_record.count())
            return m_record.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LazyQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role)
{
    // Only horizontal headers of shown columns are kept; anything else is refused.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace velk
