#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velk {

// Exchanges the open bills of the current table and another table in use.
class frmzt : public QDialog {
    Q_OBJECT
public:
    explicit frmzt(const QString& table, QWidget* parent = nullptr);

    QLineEdit* TextBox1() const { return m_textBox1; }
    QLineEdit* TextBox2() const { return m_textBox2; }
    QComboBox* Combozt() const { return m_combozt; }
    QPushButton* CommandButton1() const { return m_confirm; }
    QPushButton* CommandButton2() const { return m_cancel; }
    // The confirmation ran: the front desk refreshes its board.
    bool confirmed() const { return m_confirmed; }

private:
    void confirm();

    QLineEdit* m_textBox1;
    QLineEdit* m_textBox2;
    QComboBox* m_combozt;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    bool m_confirmed = false;
};

} // namespace velk
