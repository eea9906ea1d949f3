#pragma once
// A list that grows with the years (members, the operator log, history, query results) shown
// without reading it all: QSqlQueryModel already fetches rows as the view scrolls (a page of
// 255 rows at a time through canFetchMore/fetchMore); this adds bound values and captions.
//
//     auto* model = new LazyQueryModel(this);
//     model->setBoundQuery("SELECT khao, klx, yk FROM user_lb WHERE klx=? ORDER BY khao",
//                          {kind}, {"卡号", "卡类", "余额"});
//     view->setModel(model);
//
// rowCount() is the rows read so far; fetchAll() reads to the end (printing the whole list).
// The statement stays open until its last row is read: after the list's rows change, reload().

#include <QHash>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

namespace velk {

class LazyQueryModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Runs sql on dbConn with values bound in order, and heads the columns with captions (a
    // column without one keeps its field name). False, with the error, when it does not run;
    // the model is then empty.
    bool setBoundQuery(const QString& sql, const QVariantList& values = {},
                       const QStringList& captions = {}, QSqlError* error = nullptr);
    // Runs the same statement again, from its first page.
    bool reload(QSqlError* error = nullptr);
    void fetchAll();

    // How a column's values sit in their cells (numbers to the right); left when not set.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, Qt::Alignment> m_alignment;
    QString m_sql;
    QVariantList m_values;
    QStringList m_captions;
};

} // namespace velk
