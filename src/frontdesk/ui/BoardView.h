#pragma once
// The board as the front desk shows it: the grid of the board rows (FlGrid) and the list beside
// it (ListView1), with the pictures of free and used tables.

#include "frontdesk/Board.h"

#include <QPixmap>
#include <QWidget>

class QSplitter;
class QTableView;
class QTreeWidget;

namespace velk {

class BoardModel;

class BoardView : public QWidget {
    Q_OBJECT
public:
    BoardView(Board& board, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QTreeWidget* list() const { return m_list; }

    // Pictures: 1 free table, 2 table in use (a null pixmap when missing). By bare name from the
    // current folder; the built-in pair only when neither file loads.
    void loadPictures();
    QPixmap picture(int index) const;
    int pictureCount() const { return int(m_pictures.size()); }

    // Loads the board rows again and lays the grid out.
    void reloadGrid();
    // Fills the list with the hall tables, then their open bills.
    void reloadList(const QList<int>& tables);
    // Brings every list entry up to date: a table in use shows its bill, a free one shows a free
    // table.
    void refreshList();

    // The grid's header text of a column.
    static QString header(int col);

signals:
    void rowClicked(int row);    // grid row, 1 for the first table
    void tableClicked(int zhao); // list entry

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void shareWidth();

    Board& m_board;
    BoardModel* m_model;
    QTableView* m_grid;
    QTreeWidget* m_list;
    QSplitter* m_split;
    int m_gridNeed = 0; // widths at which every column shows whole
    int m_listNeed = 0;
    bool m_splitByUser = false; // once the cashier drags the divider, the split is theirs
    QList<QPixmap> m_pictures;  // ImageList1
};

} // namespace velk
