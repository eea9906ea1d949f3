#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace velk {

// The logged-in operator changes his own password. The old password is checked each time the
// new-password box takes the focus and again at confirmation; the third failure in one
// opening closes the window.
class frm_czy_password : public QWidget {
    Q_OBJECT
public:
    // Shows the window modeless in the main frame.
    static frm_czy_password* open();

    explicit frm_czy_password(QWidget* parent = nullptr);

    int failures() const { return m_failures; }
    bool closedOut() const { return m_closed; }

public slots:
    void onConfirm();
    void onCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the old password matches; otherwise counts the failure and tells the operator.
    bool checkOldPassword();
    void closeWindow();

    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_stored;
    int m_failures = 0;
    bool m_closed = false;
};

} // namespace velk
