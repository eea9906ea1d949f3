#pragma once
// A list that grows with the years (members, the operator log, history, query results) shown
// without reading it all, and without keeping a statement open while it is on the screen: the
// rows are read a page at a time as the view scrolls (canFetchMore/fetchMore), each page by a
// statement run to its end. An open statement would pin the write-ahead log, which then grows
// with every settlement for as long as the window stays open.
//
//     auto* model = new LazyQueryModel(this);
//     model->setBoundQuery("SELECT khao, klx, yk FROM user_lb WHERE klx=? ORDER BY khao",
//                          {kind}, {"卡号", "卡类", "余额"});
//     view->setModel(model);
//
// rowCount() is the rows read so far; fetchAll() reads to the end (printing the whole list).
// Rows read stay as they were read: after the list's rows change, reload().

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace velk {

class LazyQueryModel : public QAbstractTableModel {
public:
    static constexpr int kPageRows = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // Runs sql on dbConn with values bound in order, and heads the columns with captions (a
    // column without one keeps its field name). False, with the error, when it does not run;
    // the model is then empty. A page follows the rows read before it by their count, in the
    // statement's own order.
    bool setBoundQuery(const QString& sql, const QVariantList& values = {},
                       const QStringList& captions = {}, QSqlError* error = nullptr);
    // As setBoundQuery, for a statement whose last columns, named keys, are integers unique
    // together: the rows come in the order of the keys and a page starts after the last key
    // read, so that rows written in between neither repeat nor hide a row on the screen. The
    // key columns are not shown.
    bool setKeyedQuery(const QString& sql, const QStringList& keys, const QVariantList& values = {},
                       QSqlError* error = nullptr);
    // Runs the same statement again, from its first page.
    bool reload(QSqlError* error = nullptr);
    void fetchAll();

    // The shown columns' fields, without values.
    QSqlRecord record() const { return m_record; }
    QSqlError lastError() const { return m_error; }

    // How a column's values sit in their cells (numbers to the right); left when not set.
    void setColumnAlignment(int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    // Reads the page after the rows read so far (all of them when rows is -1); false, with
    // m_error, when it does not run.
    bool readPage(int rows = kPageRows);

    QString m_sql;
    QVariantList m_values;
    QStringList m_captions;
    QStringList m_keys;
    QSqlRecord m_record;
    QList<QVariantList> m_rows; // each row's shown values, then its keys
    QVariantList m_lastKey;
    bool m_atEnd = true;
    QSqlError m_error;
    QHash<int, QVariant> m_headers;
    QHash<int, Qt::Alignment> m_alignment;
};

} // namespace velk
