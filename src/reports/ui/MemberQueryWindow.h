#pragma once
// What the two member consumption windows share: eight condition rows on the tab "条件", the
// result grid on the tab "浏览", the condition text, and the toolbar that finds, previews and
// prints.

#include "reports/MemberQueries.h"

#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolBar;

namespace velk {

class LazyQueryModel;

class MemberQueryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 8;

    // Runs a toolbar key as its button does; an unknown key does nothing.
    void runKey(const QString& key);
    // The result the grid shows (empty before the first find with rows).
    LazyQueryModel* result() const { return m_result; }
    QTableView* grid() const { return m_grid; }
    // The condition text built from the rows (also shown in Text4); empty after a refusal at
    // the first row with a value.
    QString strtjset();
    // Runs the query of the rows; true when it found rows and the grid shows them.
    bool find();

protected:
    MemberQueryWindow(MemberQuery query, const QString& fieldsCode, const QString& gridCode,
                      QWidget* parent);
    // Reads the condition fields and fills the rows; call once the window's own load is done.
    void load();

private:
    void buildUi();
    QList<ConditionRow> conditionRows() const;
    // The condition of the rows, shown in Text4, with its refusal shown.
    BuiltCondition buildShown();
    void txtsjclear();
    void buildOnly();

    MemberQuery m_query;
    QString m_fieldsCode;
    QString m_gridCode;
    QList<DictColumn> m_fields;
    LazyQueryModel* m_result = nullptr;
    QToolBar* m_toolbar = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_text4 = nullptr;
    QList<QComboBox*> m_field;      // DataCombo1
    QList<QComboBox*> m_op;         // Combo1
    QList<QLineEdit*> m_value;      // txtsj
    QList<QComboBox*> m_joinChoice; // Combljtj
    QList<QLineEdit*> m_join;       // Txttj
};

} // namespace velk
