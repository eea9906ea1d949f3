#pragma once
#include "charging/ui/PeriodEditor.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace velk {

// Named tariff plans (jfbzfa) and their assignment to hall tables as tariff periods.
class FrmsFbzFA : public PeriodEditor {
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
    void add() override;
    void change() override;

protected:
    void reload() override { OpenFa(); }

private:
    void setEditMode(bool edit);

    QTabWidget* m_tabs;
    QLineEdit* m_name;
    QComboBox* m_plan;
    QListWidget* m_tables;
};

} // namespace velk
