#pragma once
// What the shift statement and the daily report windows share: the operator, the grid of lines,
// the three totals, the ticket switch and the toolbar, showing one computed statement.

#include "reports/ShiftReports.h"

#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace velk {

class StatementWindow : public QWidget {
    Q_OBJECT
public:
    const Statement& statement() const { return m_statement; }
    // The toolbar's commands by key; an unknown key does nothing.
    void runKey(const QString& key);

protected:
    struct Button {
        const char* key;
        const char* text;
        const char* tip;
    };
    StatementWindow(StatementKind kind, const QString& title, const QList<Button>& buttons,
                    QWidget* parent);
    // Where a window puts its own controls: between the operator row and the grid.
    QVBoxLayout* body() const { return m_body; }
    // Shows a computed statement: lines, totals; a failed one shows its error and no lines.
    void showStatement(const Statement& s);
    virtual Outcome closeMarks() = 0;
    virtual void find() {}

private:
    void printTicket();
    void printReport();
    void preview();

    StatementKind m_kind;
    Statement m_statement;
    QVBoxLayout* m_body;
    QToolBar* m_toolbar;
    QLineEdit* m_operator; // Text5
    QTableView* m_grid;    // MSGrid
    class ReportTableModel* m_model;
    QLineEdit* m_fee;    // Text2
    QLineEdit* m_other;  // Text1
    QLineEdit* m_total;  // Text4
    QCheckBox* m_ticket; // Check1
};

} // namespace velk
