#pragma once
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTableWidget;
class QToolBar;

namespace velk {

// Viewer of the operator log: closed rows, found by operator and start date, and cleared.
class Frm_czyrz : public QWidget {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("操作员日志"); }
    explicit Frm_czyrz(QWidget* parent = nullptr);
    // Shows the one instance modeless in the main frame.
    static Frm_czyrz* open();

    void find();
    void clearLog();

private:
    void fill(const QString& name, const QDate& from);

    QLineEdit* m_name;
    QDateEdit* m_from;
    QTableWidget* m_grid;
    QToolBar* m_toolbar;
};

} // namespace velk
