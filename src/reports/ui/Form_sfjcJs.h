#pragma once
// The stock balance: per goods brought forward, received, sold and left over for a date range,
// with the eight totals; printing waits for the first computed balance.

#include "reports/StockBalance.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTableView;

namespace velk {

class Form_sfjcJs : public QWidget {
    Q_OBJECT
public:
    explicit Form_sfjcJs(QWidget* parent = nullptr);
    static Form_sfjcJs* open();
    void runKey(const QString& key);
    void sfjc();

private:
    void flgrid_set();

    StockBalance m_balance;
    QDate m_end;        // of the balance shown
    QDateEdit* m_start; // DTP1
    QDateEdit* m_stop;  // DTP2
    QCheckBox* m_zero;  // Check_ck
    class GridModel;
    GridModel* m_model;
    QTableView* m_grid;     // FlGridZb
    QLineEdit* m_totals[8]; // Txtdate(2..9)
    QList<QAction*> m_printKeys;
};

} // namespace velk
