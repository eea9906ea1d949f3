#pragma once
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTableWidget;
class QToolBar;

namespace velk
{

// Viewer of the operator log: closed rows, found by operator and start date, and cleared.
class Frm_czyrz : public QWidget
{
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("操作员日志"); }
    explicit Frm_czyrz(QWidget* parent = nullptr);
    ~Frm_czyrz() override;
    // Shows the one instance modeless in the main frame.
    static Frm_czyrz* open();

    void find();
    void clearLog();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fill(const QString& name, const QDate& from);
    void closeLog();

    QLineEdit* m_name;
    QDateEdit* m_from;
    QTableWidget* m_grid;
    QToolBar* m_toolbar;
    bool m_logClosed = false;
};

} // namespace velk
