#pragma once
#include <QWidget>

class QDateEdit;

namespace velk {

// Deletes the settled bill rows dated before the chosen day.
class FrmClearData : public QWidget {
    Q_OBJECT
public:
    // Shows the window modeless in the main frame.
    static FrmClearData* open();

    explicit FrmClearData(QWidget* parent = nullptr);
    QDateEdit* dateBox() const { return m_date; }

public slots:
    void onOk();   // Cmddate(0)
    void onExit(); // Cmddate(1)

private:
    QDateEdit* m_date;
};

} // namespace velk
