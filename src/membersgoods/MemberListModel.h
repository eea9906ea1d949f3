#pragma once
// The member list as a grid model: every card of user_lb in stored order, read a page at a time
// as the grid shows the rows, so that a list of tens of thousands of cards opens at once.

#include "foundation/Outcome.h"
#include <QAbstractTableModel>
#include <QHash>

#include <QSqlError>
#include <QVariantList>
#include <QVector>

namespace velk {

class MemberListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 14;
    static constexpr int kPageRows = 256;

    explicit MemberListModel(QObject* parent = nullptr);

    // Reads the list again: the cards now stored, none of the rows read before. False (with the
    // error) when the list cannot be read; it is then empty.
    Outcome refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The card number and member name of a row (empty for a row out of range).
    QString khaoAt(int row) const;
    QString nameAt(int row) const;
    // The row of card khao, -1 when the list has no such card.
    int rowOf(const QString& khao) const;
    // The user_lb column shown in a grid column.
    static QString field(int column);

private:
    const QVariantList* rowData(int row) const;

    int m_count = 0;
    mutable QHash<int, QVector<QVariantList>> m_pages;
};

} // namespace velk
