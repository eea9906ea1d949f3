#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;

namespace velk {

// Chooses the database file of the next start. A file that is not a velk database is refused
// and the old setting kept; an accepted choice is saved and the program ends.
class Frm_pathset : public QDialog {
    Q_OBJECT
public:
    // Runs the window modal.
    static void open(QWidget* parent = nullptr);

    explicit Frm_pathset(QWidget* parent = nullptr);
    QLineEdit* textBox() const { return m_text; }

    // Asks for a file to open; an empty text when cancelled. Tests replace it.
    static std::function<QString(QWidget* parent)>& fileChooser();

public slots:
    void onBrowse(); // CmdFlHelp
    void onOk();     // cmdOK
    void onCancel(); // cmdCancel

private:
    QLineEdit* m_text;
};

} // namespace velk
