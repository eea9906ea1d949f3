#include "reports/ui/FrmHYxfFind.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/ui/EditorWindow.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowHost.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

void GridBtSet(QTableView* grid, const QString& code)
{
    const QList<DictRow> rows = dictionaryRows(code, DictRows::Stored);
    auto* model = qobject_cast<QSqlQueryModel*>(grid->model());
    if (rows.isEmpty() || !model)
        return;
    const QSqlRecord fields = model->record();
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    for (const DictRow& r : rows)
        for (int c = 0; c < fields.count(); ++c)
            if (fields.fieldName(c).compare(r.colmCode, Qt::CaseInsensitive) == 0) {
                model->setHeaderData(c, Qt::Horizontal, r.colmName);
                grid->setColumnHidden(c, r.colmCd <= 0);
                grid->setColumnWidth(c, twips(r.colmCd * 150));
            }
}

bool ReportShow(const QString& code, QSqlQueryModel& result, const QString& mode)
{
    Outcome o;
    const QList<DictRow> printable = dictionaryRows(code, DictRows::Printable, &o);
    if (!o.isOk()) {
        showOutcome(o);
        return false;
    }
    if (printable.isEmpty() || result.rowCount() < 1)
        return false;
    const BandReport report = dictionaryReport(printable, result, Clock::today());
    if (mode.compare(QLatin1String("v"), Qt::CaseInsensitive) == 0) {
        previewBandReport(report);
        return true;
    }
    QString why;
    if (printBandReport(report, true, &why) == PrintResult::Failed)
        Messages::critical(QStringLiteral("打印失败：") + why);
    return true;
}

MemberQueryWindow::MemberQueryWindow(MemberQuery which, const QString& name,
                                     const QString& caption, QWidget* parent)
    : QWidget(parent), m_which(which)
{
    setObjectName(name);
    setWindowTitle(caption);
    if (which == MemberQuery::Detail)
        showOutcome(upgradeMemberDictionary());
    Outcome read;
    m_dict = dictionaryRows(memberConditionTableCode(which), DictRows::ByOrder, &read);
    showOutcome(read);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* key;
        const char* text;
    } buttons[] = {{"new", "新增"},  {"edit", "修改"},       {"save", "保存"},
                   {"cancel", "取消"}, {"delete", "删除"},   {"find", "查询"},
                   {"printview", "预览"}, {"print", "打印"}, {"help", "帮助"},
                   {"exit", "退出"}};
    for (const auto& b : buttons) {
        QAction* a = toolbar->addAction(QString::fromUtf8(b.text));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
        if (key == QLatin1String("printview") || key == QLatin1String("print")) {
            a->setEnabled(false);
            m_printKeys << a;
        }
    }

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* conditions = new QWidget(m_tabs);
    auto* rowsLay = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        m_field[i] = new QComboBox(conditions);
        m_field[i]->setObjectName(QStringLiteral("DataCombo1_%1").arg(i));
        m_field[i]->setEditable(true); // a caption may be typed
        for (const DictRow& d : m_dict)
            m_field[i]->addItem(d.colmName);
        m_field[i]->setCurrentIndex(i < m_dict.size() ? i : -1);
        m_op[i] = new QComboBox(conditions);
        m_op[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        m_op[i]->addItems(conditionOperators());
        m_op[i]->setCurrentText(QStringLiteral("="));
        m_value[i] = new QLineEdit(conditions);
        m_value[i]->setObjectName(QStringLiteral("txtsj_%1").arg(i));
        rowsLay->addWidget(m_field[i], i, 0);
        rowsLay->addWidget(m_op[i], i, 1);
        rowsLay->addWidget(m_value[i], i, 2);
        if (i < 7) {
            m_join[i] = new QComboBox(conditions);
            m_join[i]->setObjectName(QStringLiteral("Combljtj_%1").arg(i));
            m_join[i]->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
            m_join[i]->setEnabled(false);
            m_word[i] = new QLineEdit(QStringLiteral("and"), conditions);
            m_word[i]->setObjectName(QStringLiteral("Txttj_%1").arg(i));
            m_word[i]->setReadOnly(true);
            m_word[i]->setMaximumWidth(twips(600));
            rowsLay->addWidget(m_join[i], i, 3);
            rowsLay->addWidget(m_word[i], i, 4);
            connect(m_join[i], &QComboBox::activated, this, [this, i] {
                m_word[i]->setText(m_join[i]->currentText() == QStringLiteral("并且")
                                       ? QStringLiteral("and")
                                       : QStringLiteral("or"));
            });
            connect(m_value[i], &QLineEdit::textChanged, this,
                    [this, i](const QString& t) { m_join[i]->setEnabled(!t.isEmpty()); });
        }
    }
    rowsLay->setColumnStretch(2, 1);
    m_text = new QLineEdit(conditions);
    m_text->setObjectName(QStringLiteral("Text4"));
    m_text->setReadOnly(true);
    auto* buttonsLay = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
    } commands[] = {{"cmdfind", "查询"}, {"cmdview", "预览"}, {"Cmdprint", "打印"}, {"Cmdquit", "退出"}};
    for (const auto& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), conditions);
        b->setObjectName(QString::fromLatin1(c.name));
        buttonsLay->addWidget(b);
        const QString n = QString::fromLatin1(c.name);
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == QLatin1String("cmdfind")) {
                find();
            } else if (n == QLatin1String("Cmdquit")) {
                closeOwnWindow(this);
            } else if (!strtjset().text.isEmpty()) {
                txtsjclear();
            }
        });
    }
    buttonsLay->addStretch(1);
    auto* condLay = new QVBoxLayout(conditions);
    condLay->addLayout(rowsLay);
    condLay->addWidget(m_text);
    condLay->addLayout(buttonsLay);
    condLay->addStretch(1);
    m_tabs->addTab(conditions, QStringLiteral("条件"));

    m_grid = new QTableView(m_tabs);
    m_grid->setObjectName(QStringLiteral("MsFl"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_model = new QSqlQueryModel(this); // fetches rows as the grid shows them
    m_tabs->addTab(m_grid, QStringLiteral("浏览"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(toolbar);
    lay->addWidget(m_tabs, 1);
    resize(twips(10500), twips(7200));
}

bool MemberQueryWindow::valuesTyped() const
{
    for (QLineEdit* v : m_value)
        if (!v->text().isEmpty())
            return true;
    return false;
}

void MemberQueryWindow::txtsjclear()
{
    for (QLineEdit* v : m_value)
        v->clear();
}

BuiltCondition MemberQueryWindow::strtjset()
{
    QList<ConditionRow> rows;
    for (int i = 0; i < 8; ++i)
        rows << ConditionRow{m_field[i]->currentText(), m_op[i]->currentText(), m_value[i]->text()};
    QStringList words;
    for (QLineEdit* w : m_word)
        words << w->text();
    const BuiltCondition c = buildCondition(rows, words, m_dict);
    for (int i = 0; i < 8; ++i)
        m_value[i]->setText(c.values[i]);
    m_text->setText(c.text);
    if (!c.message.isEmpty())
        Messages::exclamation(c.message);
    return c;
}

void MemberQueryWindow::find()
{
    const BuiltCondition c = strtjset();
    QSqlQuery q = runMemberQuery(m_which, c);
    txtsjclear();
    if (q.lastError().isValid()) {
        showOutcome(Outcome::dbError(q.lastError()));
        return;
    }
    if (!q.first())
        return; // an empty result changes nothing
    q.seek(QSql::BeforeFirstRow);
    m_model->setQuery(std::move(q));
    m_grid->setModel(m_model);
    GridBtSet(m_grid, memberQueryTableCode(m_which));
    m_tabs->setCurrentIndex(1);
    m_hasResult = true;
    for (QAction* a : m_printKeys)
        a->setEnabled(true);
}

void MemberQueryWindow::runKey(const QString& key)
{
    if (key == QLatin1String("find")) {
        find();
    } else if (key == QLatin1String("printview")) {
        ReportShow(memberQueryTableCode(m_which), *m_model, QStringLiteral("v"));
    } else if (key == QLatin1String("print")) {
        // What the grid shows is printed; a new find only for newly typed values.
        if (!m_hasResult || valuesTyped())
            find();
        ReportShow(memberQueryTableCode(m_which), *m_model, QStringLiteral("p"));
    } else if (key == QLatin1String("exit")) {
        closeOwnWindow(this);
    }
}

FrmHYxfHz::FrmHYxfHz(QWidget* parent)
    : MemberQueryWindow(MemberQuery::Accounts, QStringLiteral("FrmHYxfHz"),
                        QStringLiteral("会员消费汇总查询列表"), parent)
{
}

FrmHYxfHz* FrmHYxfHz::open()
{
    return openSubWindow<FrmHYxfHz>(QStringLiteral("FrmHYxfHz"), true);
}

FrmHYxfFind::FrmHYxfFind(QWidget* parent)
    : MemberQueryWindow(MemberQuery::Detail, QStringLiteral("FrmHYxfFind"),
                        QStringLiteral("会员消费查询列表"), parent)
{
}

FrmHYxfFind* FrmHYxfFind::open()
{
    return openSubWindow<FrmHYxfFind>(QStringLiteral("FrmHYxfFind"), true);
}

} // namespace velk
