#pragma once
#include <QDialog>

class QLineEdit;

namespace velk {

class Frm_czy_setup;

// Adds operators to the editor, one name after another, until it is closed.
class Frm_czy_add : public QDialog {
    Q_OBJECT
public:
    explicit Frm_czy_add(Frm_czy_setup* editor, QWidget* parent = nullptr);
    QLineEdit* nameBox() const { return m_name; }

public slots:
    void onOk();

private:
    Frm_czy_setup* m_editor;
    QLineEdit* m_name;
};

} // namespace velk
