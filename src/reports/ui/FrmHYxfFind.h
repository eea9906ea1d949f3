#pragma once
// The member queries: member accounts (FrmHYxfHz) and their bills (FrmHYxfFind) filtered by up
// to eight conditions from the column dictionary, shown in a captioned grid, previewed and
// printed as a report laid out from the dictionary.

#include "reports/ColumnDictionary.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QSqlQueryModel;
class QTabWidget;
class QTableView;

namespace velk {

// Captions and widths of a grid's columns from the dictionary rows of code: every column is
// hidden, then each column a row names (without regard to case) gets its caption and width.
// A code without rows leaves the grid as it is.
void GridBtSet(QTableView* grid, const QString& code);

// Lays out the report of result from the printable rows of code and previews it (mode "v" or
// "V") or prints it with the printer dialog. False, showing nothing, when the code has no
// printable row or the result no row.
bool ReportShow(const QString& code, QSqlQueryModel& result, const QString& mode);

class MemberQueryWindow : public QWidget
{
    Q_OBJECT
public:
    void runKey(const QString& key);
    // strtjset: the condition of the rows, shown in Text4; an input error is shown.
    BuiltCondition strtjset();
    void find();
    QSqlQueryModel* result() const { return m_model; }

protected:
    MemberQueryWindow(MemberQuery which, const QString& name, const QString& caption,
                      QWidget* parent);

private:
    void txtsjclear();
    bool valuesTyped() const;

    MemberQuery m_which;
    QList<DictRow> m_dict;
    QTabWidget* m_tabs;
    QComboBox* m_field[8];
    QComboBox* m_op[8];
    QLineEdit* m_value[8];
    QComboBox* m_join[7];
    QLineEdit* m_word[7];
    QLineEdit* m_text;
    QTableView* m_grid;
    QSqlQueryModel* m_model;
    bool m_hasResult = false;
    QList<QAction*> m_printKeys;
};

class FrmHYxfHz : public MemberQueryWindow
{
    Q_OBJECT
public:
    explicit FrmHYxfHz(QWidget* parent = nullptr);
    static FrmHYxfHz* open();
};

class FrmHYxfFind : public MemberQueryWindow
{
    Q_OBJECT
public:
    explicit FrmHYxfFind(QWidget* parent = nullptr);
    static FrmHYxfFind* open();
};

} // namespace velk
