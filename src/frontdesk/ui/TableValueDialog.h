#pragma once
#include "frontdesk/TableValues.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velk {

// The one design of the deposit and reminder dialogs: the current table, a value to save into
// one column of its hall-table row, "保  存" and "退  出".
class TableValueDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* TextBox2() const { return m_textBox2; }
    QLineEdit* Txttx() const { return m_txttx; }
    QPushButton* CommandButton1() const { return m_save; }
    QPushButton* CommandButton2() const { return m_close; }
    // A value was saved: the front desk refreshes its board.
    bool saved() const { return m_saved; }

protected:
    struct Texts {
        QString caption;  // also Label1
        QString label3;   // name of the value
        QString label4;   // help text
        TableValue which; // what is saved into the table's row
        QString middle;   // message between table and value
        QString end;      // message end
    };
    TableValueDialog(const Texts& texts, const QString& table, const QString& value,
                     QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void focusValue();

    Texts m_texts;
    QLineEdit* m_textBox2;
    QLineEdit* m_txttx;
    QPushButton* m_save;
    QPushButton* m_close;
    bool m_saved = false;
};

} // namespace velk
