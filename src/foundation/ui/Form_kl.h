#pragma once
#include <QDialog>

class QLineEdit;

namespace velk {

// The password prompt. A confirmation puts the typed text into session().klPass; a cancel
// leaves klPass empty, and the caller takes a cancel as a refusal.
class Form_kl : public QDialog {
    Q_OBJECT
public:
    explicit Form_kl(QWidget* parent = nullptr);
    QLineEdit* textBox() const { return m_text; }

    // Runs the prompt modal; true when it was confirmed.
    static bool ask(QWidget* parent = nullptr);

private:
    QLineEdit* m_text;
};

} // namespace velk
