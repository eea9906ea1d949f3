#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velk
{

class PeriodGrid;

// Named tariff plans (jfbzfa) and their assignment to hall tables as tariff periods.
class FrmsFbzFA : public QWidget
{
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("设定计费方案"); }
    explicit FrmsFbzFA(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static FrmsFbzFA* open();
    // Modal, from the tariff period editor; an instance already open modeless is brought to the
    // front instead.
    static void openModal(QWidget* parent = nullptr);

    void getFa();
    void OpenFa();
    void getZh();
    void savePlan();   // Command3
    void assignPlan(); // Command4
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

    QTabWidget* m_tabs;
    QLineEdit* m_name;
    QComboBox* m_plan;
    QTableWidget* m_table;
    PeriodGrid* m_grid;
    QListWidget* m_tables;
    QPushButton* m_zj;
    QPushButton* m_xg;
    QPushButton* m_bc;
    QPushButton* m_qx;
    QPushButton* m_sc;
    QPushButton* m_tc;
    bool m_editing = false;
};

} // namespace velk
