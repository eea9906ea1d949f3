/*
 * Shows user_lb as a table model that reads its rows lazily. refresh takes the row count and drops
 * every cached page. rowData reads pages of kPageRows rows in rowid order on demand and keeps at
 * most kPagesKept of them. The kGrid table sets each column's caption, its user_lb field and
 * whether it is shown as text, money or a number. rowOf finds a card's row from its position in
 * rowid order, so it relies on the same order as the page query.
 */
#include "membersgoods/MemberListModel.h"

#include "foundation/Database.h"
#include "foundation/Money.h"
#include "foundation/VbText.h"

#include <QSqlQuery>

namespace velk {

namespace {

struct Column {
    const char* caption;
    const char* field;
    // The kind sets the display format, and also the alignment: text is left-aligned, money and
    // numbers are right-aligned.
    enum Kind { Text, Money, Number } kind;
};
const Column kGrid[MemberListModel::kColumns] = {
    {"姓 名", "yhm", Column::Text},       {"性 别", "xb", Column::Text},
    {" 开户日期", "khrc", Column::Text},  {" 有效日期", "yxrc", Column::Text},
    {"卡号", "khao", Column::Text},       {" 余  款", "yk", Column::Money},
    {" 剩余机时", "js", Column::Number},  {"性质", "zt", Column::Text},
    {"折扣", "zk", Column::Number},       {"卡类型", "klx", Column::Text},
    {"经办人", "jbr", Column::Text},      {"备注", "bz", Column::Text},
    {"累计机时", "jslj", Column::Number}, {"累计金额", "jelj", Column::Money},
};
// These must match the positions of "khao" and "yhm" in kGrid, because khaoAt and nameAt read
// those positions from a cached row.
constexpr int kKhaoColumn = 4;
constexpr int kNameColumn = 0;
// Pages kept at most; a grid shows a few at a time.
constexpr int kPagesKept = 64;

QString selectList()
{
    QStringList fields;
    for (const Column& c : kGrid)
        fields << QString::fromLatin1(c.field);
    // The fields are listed in kGrid order, so q.value(c) is grid column c. Ordering by rowid is
    // what rowOf's counting assumes.
    return QStringLiteral("SELECT %1 FROM user_lb ORDER BY rowid LIMIT ? OFFSET ?")
        .arg(fields.join(QStringLiteral(", ")));
}

} // namespace

MemberListModel::MemberListModel(QObject* parent) : QAbstractTableModel(parent) {}

Outcome MemberListModel::refresh()
{
    beginResetModel();
    m_pages.clear();
    CachedQuery q(QStringLiteral("SELECT count(*) FROM user_lb"));
    // A failed count gives an empty list and returns the database error.
    const bool ok = !q.lastError().isValid() && q.next();
    m_count = ok ? q.value(0).toInt() : 0;
    const Outcome outcome = ok ? Outcome::ok() : Outcome::dbError(q.lastError());
    endResetModel();
    return outcome;
}

int MemberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int MemberListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

const QVariantList* MemberListModel::rowData(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    // Row r lives on page r / kPageRows at position r % kPageRows.
    const int page = row / kPageRows;
    auto it = m_pages.constFind(page);
    if (it == m_pages.constEnd()) {
        // When the cache is full, all pages are dropped at once rather than just the oldest.
        if (m_pages.size() >= kPagesKept)
            m_pages.clear();
        QVector<QVariantList> rows;
        rows.reserve(kPageRows);
        static const QString sql = selectList();
        // The query binds LIMIT to kPageRows and OFFSET to the page's first row.
        CachedQuery q(sql, {kPageRows, page * kPageRows});
        while (q.next()) {
            QVariantList values;
            values.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c)
                values << q.value(c);
            rows << values;
        }
        // A page is cached even when it comes back short or empty, so it is not read again until a
        // refresh or the next cache clear.
        it = m_pages.insert(page, rows);
    }
    const int i = row % kPageRows;
    // Rows deleted since the last refresh leave the end of the list empty.
    return i < it->size() ? &(*it)[i] : nullptr;
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Column kind is looked up before the role test so that alignment can be answered without
    // reading the row.
    const Column& c = kGrid[index.column()];
    if (role == Qt::TextAlignmentRole)
        return c.kind == Column::Text ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                      : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const QVariantList* row = rowData(index.row());
    if (!row)
        return {};
    const QVariant v = row->at(index.column());
    if (v.isNull())
        return QString();
    switch (c.kind) {
    case Column::Money:
        return Money::fromVariant(v).toText();
    case Column::Number:
        return vbCStr(v.toDouble());
    default:
        return v.toString();
    }
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kGrid[section].caption);
}

QString MemberListModel::khaoAt(int row) const
{
    const QVariantList* r = rowData(row);
    return r ? r->at(kKhaoColumn).toString() : QString();
}

QString MemberListModel::nameAt(int row) const
{
    const QVariantList* r = rowData(row);
    return r ? r->at(kNameColumn).toString() : QString();
}

int MemberListModel::rowOf(const QString& khao) const
{
    // Counting the rows with a smaller rowid gives the card's position in the list's order.
    CachedQuery q(QStringLiteral("SELECT count(*) FROM user_lb WHERE rowid < "
                                 "(SELECT rowid FROM user_lb WHERE khao=?)"),
                  {khao});
    if (!q.next())
        return -1;
    const int row = q.value(0).toInt();
    // A missing card counts 0 rows before it too.
    return khaoAt(row).compare(khao, Qt::CaseInsensitive) == 0 ? row : -1;
}

QString MemberListModel::field(int column)
{
    // A column outside the grid gives an empty name.
    return column >= 0 && column < kColumns ? QString::fromLatin1(kGrid[column].field) : QString();
}

} // namespace velk
