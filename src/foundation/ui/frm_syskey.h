#pragma once
#include "foundation/Login.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velk {

// The login window: operator, password, shift and business date. A good login sets the session,
// writes the operator and shift into the frame's status bar and shows the front desk.
class frm_syskey : public QDialog {
    Q_OBJECT
public:
    explicit frm_syskey(QWidget* parent = nullptr);

    // Makes a login window, shows it not modal and returns it.
    static frm_syskey* showLogin();

    int failures() const { return m_failures; }

public slots:
    void onOk();     // 确定(&Y)
    void onGiveUp(); // 放弃(&C)
    void onTimer1(); // closes the splash, checks the date format again

    void reject() override; // Esc gives up, as 放弃(&C) does

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void finish(); // closes the window without ending the program

    QComboBox* m_comb;
    QLineEdit* m_text;
    QComboBox* m_cmbbc;
    QLineEdit* m_txtdate;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QTimer* m_timer1;

    QList<LoginOperator> m_operators;
    QList<LoginShift> m_shifts;
    LoginMm m_mm;
    int m_failures = 0;
    bool m_done = false;
};

} // namespace velk
