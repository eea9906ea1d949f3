#pragma once
// The revenue analyses: table fees (Form_yyfx) and goods sales (Form_yyfxsp) of a period, per
// business date or per hall table or goods, with the total; the report prints what is shown.

#include "reports/RevenueAnalysis.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace velk {

class RevenueWindow : public QWidget {
    Q_OBJECT
public:
    const Analysis& analysis() const { return m_analysis; }
    void runKey(const QString& key);
    void dr_find();

protected:
    RevenueWindow(AnalysisKind kind, const QString& name, const QString& heading,
                  const QString& keyOption, QWidget* parent);

private:
    void showAnalysis();

    AnalysisKind m_kind;
    Analysis m_analysis;
    QDate m_start, m_end;   // the period of the analysis shown
    QComboBox* m_period;    // CmdKind
    QDateEdit* m_from;      // pstar
    QDateEdit* m_to;        // Pfinish
    QRadioButton* m_byDate; // Option1
    QTableView* m_grid;     // MSGrid
    class ReportTableModel* m_model;
    QLineEdit* m_total;    // Text2
    QLineEdit* m_operator; // Text5
};

class Form_yyfx : public RevenueWindow {
    Q_OBJECT
public:
    explicit Form_yyfx(QWidget* parent = nullptr);
    static Form_yyfx* open();
};

class Form_yyfxsp : public RevenueWindow {
    Q_OBJECT
public:
    explicit Form_yyfxsp(QWidget* parent = nullptr);
    static Form_yyfxsp* open();
};

} // namespace velk
