/*
 * Builds a query window with a toolbar, a condition tab of eight rows and a browse tab holding the
 * result grid. Each row has a field, an operator, a value and, on every row but the last, an
 * and/or join. load() fills the field boxes from the dictionary. find() turns the rows into a
 * condition through buildCondition and runs it in a LazyQueryModel. That model then replaces the
 * grid's one, and preview and print are enabled. Print and preview go through ReportShow with the
 * grid code and the current result model.
 */
#include "reports/ui/MemberQueryWindow.h"

#include "foundation/LazyQueryModel.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"
#include "reports/ui/DictionaryPresentation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velk {

MemberQueryWindow::MemberQueryWindow(MemberQuery query, const QString& fieldsCode,
                                     const QString& gridCode, QWidget* parent)
    : QWidget(parent), m_query(query), m_fieldsCode(fieldsCode), m_gridCode(gridCode)
{
    // The widget lists are filled here, before a subclass constructor calls load(), which indexes
    // them by row.
    buildUi();
}

void MemberQueryWindow::buildUi()
{
    m_toolbar = kit::named<QToolBar>(this, QStringLiteral("Toolbar1"));
    // Each key names its action and is what runKey dispatches on. Keys that runKey has no branch
    // for, such as new, edit or delete, do nothing when pressed.
    const QList<QPair<const char*, const char*>> keys{
        {"new", "新增"},    {"edit", "修改"}, {"save", "保存"},      {"cancel", "取消"},
        {"delete", "删除"}, {"find", "查询"}, {"printview", "预览"}, {"print", "打印"},
        {"help", "帮助"},   {"exit", "退出"}};
    for (const auto& [key, text] : keys) {
        QAction* a = kit::toolAction(m_toolbar, QString::fromLatin1(key), QString::fromUtf8(text));
        const QString k = QString::fromLatin1(key);
        connect(a, &QAction::triggered, this, [this, k] { runKey(k); });
    }
    // Preview and print stay disabled until a find has put rows on the grid; find() enables them.
    for (const char* key : {"printview", "print"})
        m_toolbar->findChild<QAction*>(QString::fromLatin1(key))->setEnabled(false);

    m_tabs = kit::named<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto* conditions = new QWidget(m_tabs);
    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("字段"), conditions), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("运算"), conditions), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("值"), conditions), 0, 3);
    rows->addWidget(new QLabel(QStringLiteral("连接"), conditions), 0, 4);
    // Widgets of row i are named with the suffix i. m_field, m_op and m_value end with kRows
    // entries, m_joinChoice and m_join with kRows - 1.
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        rows->addWidget(new QLabel(QStringLiteral("条件%1").arg(i + 1), conditions), i + 1, 0);
        QComboBox* field = kit::named<QComboBox>(conditions, QStringLiteral("DataCombo1_") + n);
        field->setEditable(true); // the field box takes free text too
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setMinimumWidth(150);
        QComboBox* op = kit::comboBox(conditions, QStringLiteral("Combo1_") + n);
        op->addItems(conditionOperators());
        QLineEdit* value = kit::lineEdit(conditions, QStringLiteral("txtsj_") + n);
        value->setMinimumWidth(220);
        rows->addWidget(field, i + 1, 1);
        rows->addWidget(op, i + 1, 2);
        rows->addWidget(value, i + 1, 3);
        m_field << field;
        m_op << op;
        m_value << value;
        if (i == kRows - 1)
            break; // the last row joins nothing after it
        // The join choice stays disabled until its row has a value.
        QComboBox* choice = kit::comboBox(conditions, QStringLiteral("Combljtj_") + n);
        choice->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
        choice->setEnabled(false);
        QLineEdit* join =
            kit::lineEdit(conditions, QStringLiteral("Txttj_") + n, QStringLiteral("and"));
        join->setReadOnly(true);
        join->setFixedWidth(40);
        rows->addWidget(choice, i + 1, 4);
        rows->addWidget(join, i + 1, 5);
        m_joinChoice << choice;
        m_join << join;
        // Only a choice made by the user updates the read-only join box. conditionRows() reads
        // that box, not the combo: 并且 gives "and" and 或者 gives "or".
        connect(choice, &QComboBox::activated, this, [choice, join] {
            join->setText(choice->currentText() == QLatin1String("并且") ? QStringLiteral("and")
                                                                         : QStringLiteral("or"));
        });
        // Emptying the value disables the choice again, but the join text already set stays.
        connect(value, &QLineEdit::textChanged, choice,
                [choice](const QString& t) { choice->setEnabled(!t.isEmpty()); });
    }
    rows->setColumnStretch(3, 1);

    m_text4 = kit::lineEdit(conditions, QStringLiteral("Text4"));
    m_text4->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    const QList<QPair<const char*, const char*>> cmds{{"cmdfind", "查  询"},
                                                      {"cmdview", "显示条件"},
                                                      {"Cmdprint", "生成条件"},
                                                      {"Cmdquit", "退  出"}};
    buttons->addStretch(1);
    for (const auto& [name, text] : cmds) {
        QPushButton* b =
            kit::button(conditions, QString::fromLatin1(name), QString::fromUtf8(text));
        buttons->addWidget(b);
        const QString n = QString::fromLatin1(name);
        // "cmdview" and "Cmdprint" both fall to the last branch and only build and show the
        // condition.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == QLatin1String("cmdfind"))
                find();
            else if (n == QLatin1String("Cmdquit"))
                closeOwnWindow(this);
            else
                buildOnly();
        });
    }
    auto* condLayout = new QVBoxLayout(conditions);
    condLayout->addLayout(rows);
    condLayout->addWidget(new QLabel(QStringLiteral("查询条件："), conditions));
    condLayout->addWidget(m_text4);
    condLayout->addStretch(1);
    condLayout->addLayout(buttons);
    m_tabs->addTab(conditions, QStringLiteral("条件"));

    m_grid = kit::named<QTableView>(m_tabs, QStringLiteral("MsFl"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setWordWrap(false);
    // Rows are one font line high plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_tabs->addTab(m_grid, QStringLiteral("浏览"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addWidget(m_tabs, 1);
    resize(960, 500); // the grid's columns side by side on a 1024-wide screen
}

// A database error is shown, and the rows are filled from whatever columns came back, possibly
// none.
void MemberQueryWindow::load()
{
    QSqlError error;
    m_fields = dictionaryColumns(m_fieldsCode, false, &error);
    if (error.isValid())
        showOutcome(Outcome::dbError(error));
    QStringList names;
    for (const DictColumn& c : m_fields)
        names << c.name;
    for (int i = 0; i < kRows; ++i) {
        m_field[i]->addItems(names);
        // Row i preselects the i-th field. With 5 fields, rows 0 to 4 show fields 0 to 4, and rows
        // 5 to 7 show none (index -1).
        m_field[i]->setCurrentIndex(i < names.size() ? i : -1);
        m_op[i]->setCurrentText(QStringLiteral("="));
    }
}

QList<ConditionRow> MemberQueryWindow::conditionRows() const
{
    QList<ConditionRow> rows;
    for (int i = 0; i < kRows; ++i)
        rows << ConditionRow{m_field[i]->currentText(), m_op[i]->currentText(), m_value[i]->text(),
                             i < m_join.size() ? m_join[i]->text() : QString()};
    return rows;
}

// The outcome is passed to showOutcome whether or not it is a refusal.
BuiltCondition MemberQueryWindow::buildShown()
{
    BuiltCondition b = buildCondition(conditionRows(), m_fields);
    m_text4->setText(b.text);
    showOutcome(b.outcome);
    return b;
}

QString MemberQueryWindow::strtjset() { return buildShown().text; }

void MemberQueryWindow::txtsjclear()
{
    for (QLineEdit* e : m_value)
        e->clear();
}

// Values are cleared only when a condition text was built. An empty text leaves what was typed,
// for correction.
void MemberQueryWindow::buildOnly()
{
    if (!strtjset().isEmpty())
        txtsjclear();
}

bool MemberQueryWindow::find()
{
    const BuiltCondition b = buildShown();
    // The values are cleared before the outcome is checked, so they are gone even after a refusal.
    txtsjclear();
    // After a refused row nothing runs: the rows before it alone would find more than was asked.
    if (!b.outcome.isOk())
        return false;

    // The new model is parented to this window and deleted again on failure. The grid keeps its
    // old result then.
    auto* model = new LazyQueryModel(this);
    QSqlError error;
    if (!model->setKeyedQuery(memberQuerySql(m_query, b.where), memberQueryKeys(m_query), b.values,
                              &error)) {
        delete model;
        showOutcome(Outcome::dbError(error));
        return false;
    }
    if (model->rowCount() < 1) { // nothing new on the screen
        delete model;
        return false;
    }
    LazyQueryModel* old = m_result;
    m_result = model;
    // setModel gives the view a new selection model without deleting the old one, so it is deleted
    // here. The old result is deleted only once the grid no longer points at it.
    QItemSelectionModel* oldSelection = m_grid->selectionModel();
    m_grid->setModel(model);
    delete oldSelection;
    delete old;
    // The column layout for the grid code is applied to the new model, and its outcome is shown.
    showOutcome(GridBtSet(m_grid, m_gridCode));
    // Switches to the 浏览 tab, the second added.
    m_tabs->setCurrentIndex(1);
    for (const char* key : {"printview", "print"})
        m_toolbar->findChild<QAction*>(QString::fromLatin1(key))->setEnabled(true);
    return true;
}

void MemberQueryWindow::runKey(const QString& key)
{
    if (key == QLatin1String("find")) {
        find();
    } else if (key == QLatin1String("printview")) {
        ReportShow(m_gridCode, m_result, QStringLiteral("v"));
    } else if (key == QLatin1String("print")) {
        // The rows on the grid are printed; a new condition typed since is found first.
        bool typed = false;
        for (QLineEdit* e : m_value)
            typed = typed || !e->text().isEmpty();
        if ((typed || !m_result) && !find())
            return;
        ReportShow(m_gridCode, m_result, QStringLiteral("p"));
    } else if (key == QLatin1String("exit")) {
        closeOwnWindow(this);
    }
}

} // namespace velk
