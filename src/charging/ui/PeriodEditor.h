#pragma once
#include "charging/ui/PeriodGrid.h"

#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace velk {

// What the tariff period and the tariff plan windows share: one period grid edited in place
// and the grid-editor buttons cmdzj (add), cmdxg (change), cmdbc (save), cmdqx (cancel), cmdsc
// (delete), cmdtc (close) and cmdmove1..4 (first, previous, next, last). Each window lays the
// buttons out, reads its rows and decides what entering and leaving edit mode switches.
class PeriodEditor : public QWidget {
    Q_OBJECT
public:
    virtual void add() = 0;
    virtual void change() = 0;
    bool save();
    void cancel();
    void remove();
    void move(int index);
    bool editing() const { return m_editing; }
    PeriodGrid* periods() const { return m_grid; }

protected:
    // Where the rows are stored: the row key column, the grid's fields every save writes (in
    // this order), and the fields only a new row writes (the extras it was added with).
    using Storage = PeriodStorage;

    explicit PeriodEditor(QWidget* parent = nullptr);
    // Makes the grid over table and the button set, connected to the actions above.
    void setUpEditor(QTableWidget* table, QList<GridColumn> columns, Storage storage,
                     const QString& addCaption);
    // Reads the rows again and leaves edit mode as the window does after opening.
    virtual void reload() = 0;

    QTableWidget* m_table = nullptr;
    PeriodGrid* m_grid = nullptr;
    QPushButton* m_zj = nullptr;
    QPushButton* m_xg = nullptr;
    QPushButton* m_bc = nullptr;
    QPushButton* m_qx = nullptr;
    QPushButton* m_sc = nullptr;
    QPushButton* m_tc = nullptr;
    QList<QPushButton*> m_moves;
    bool m_editing = false;

private:
    void reloadKeepingRow();

    Storage m_storage;
};

} // namespace velk
