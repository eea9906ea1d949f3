#pragma once
#include "charging/ui/PeriodEditor.h"

namespace velk {

// The tariff periods of every hall table (jfbz), edited in place in one grid.
class FrmsFbz : public PeriodEditor {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("设定时段收费"); }
    explicit FrmsFbz(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static FrmsFbz* open();

    void openRS();
    void add() override;
    void change() override;

protected:
    void reload() override { openRS(); }

private:
    void setEditMode(bool edit);

    QPushButton* m_gy;
};

} // namespace velk
