#pragma once
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace velk
{

class PeriodGrid;

// The tariff periods of every hall table (jfbz), edited in place in one grid.
class FrmsFbz : public QWidget
{
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("设定时段收费"); }
    explicit FrmsFbz(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static FrmsFbz* open();

    void openRS();
    void add();
    void change();
    bool save();
    void cancel();
    void remove();
    void move(int index);
    bool editing() const { return m_editing; }
    PeriodGrid* periods() const { return m_grid; }

private:
    void setEditMode(bool edit);

    QTableWidget* m_table;
    PeriodGrid* m_grid;
    QPushButton* m_zj;
    QPushButton* m_xg;
    QPushButton* m_bc;
    QPushButton* m_qx;
    QPushButton* m_sc;
    QPushButton* m_gy;
    QPushButton* m_tc;
    bool m_editing = false;
};

} // namespace velk
