#pragma once
// The front desk's transfer panel (FZt): "转出确认" releases the current table (its light goes
// off), "转入确认" moves its bill to the free table chosen, "关   闭" closes the panel. A table
// released and not moved gets its light back when the panel closes or is shown again, unless it
// was settled meanwhile.

#include <QFrame>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velk {

class TransferPanelView : public QFrame {
    Q_OBJECT
public:
    explicit TransferPanelView(QWidget* parent = nullptr);

    // Shows the panel for a table with an open bill while a table is free; otherwise nothing.
    void showFor(const QString& table);

signals:
    void lamp(qint16 kind, const QString& table); // 1 on, 0 off
    void moved();                                 // a bill went to another table

private:
    void release();    // CommandButton1 "转出确认" / "取消转出"
    void closePanel(); // CommandButton2
    void confirm();    // CommandButton3 "转入确认"
    void relightPending();
    QString table() const;

    QLineEdit* m_textBox2;
    QLineEdit* m_textBox1;
    QComboBox* m_combo;
    QPushButton* m_release;
    QPushButton* m_confirm;
    QPushButton* m_close;
};

} // namespace velk
