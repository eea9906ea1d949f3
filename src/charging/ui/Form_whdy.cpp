/*
 * Edits the hall tables (zhdy rows) in a window of seven bound boxes, two read-only grids and an
 * editor toolbar. The constructor wires an EditorController to the record cursor through hooks
 * that propose a number and check, store and delete a row, and the controller's changed hook
 * refills both grids from the cursor's rows. Toolbar keys go through runKey, and the Enter walk of
 * the boxes ends in enterLast. When the table lacks its rule columns the window upgrades it and
 * stays unbound, so every key but Quit is ignored.
 */
#include "charging/ui/Form_whdy.h"

#include "charging/HallTables.h"
#include "foundation/Messages.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/VbText.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/HelpWindow.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velk {

Form_whdy::Form_whdy(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_whdy"));
    setWindowTitle(caption());
    new OperatorLogVisit(this, caption());
    buildUi();

    m_cursor.setQuery(hallTablesSql());
    EditorHooks hooks;
    hooks.newRecord = [this] {
        QSqlRecord r = emptyHallTable();
        // The proposal draws on what is typed in the number box, on whether the cursor has rows,
        // and on tableNumberTaken.
        r.setValue(QStringLiteral("zhao"),
                   proposeTableNumber(m_text[0]->text(), m_cursor.isEmpty(), tableNumberTaken));
        return r;
    };
    hooks.check = [this](const QSqlRecord& r) {
        const QString refusal =
            checkHallTable(r, m_ctl->adding() ? QSqlRecord() : m_cursor.current());
        return refusal.isEmpty() ? Outcome::ok() : Outcome::refused(refusal);
    };
    hooks.write = [](const QSqlRecord& r, const QSqlRecord& old) {
        QString error;
        if (storeHallTable(r, old, &error))
            return Outcome::ok();
        // A refusal with no text still gets a general failure message.
        return Outcome::refused(error.isEmpty() ? QStringLiteral("保存失败。") : error);
    };
    hooks.deleteRefusal = [](const QSqlRecord& r) {
        // A table number with an open bill gives the refusal text; any other gives an empty one.
        if (tableHasOpenBill(r.value(QStringLiteral("zhao")).toInt()))
            return QStringLiteral("该台位正在使用（有未结帐的台费），不能删除！");
        return QString();
    };
    hooks.remove = [](const QSqlRecord& r, QString* error) {
        return deleteHallTable(r.value(QStringLiteral("zhao")).toInt(), error);
    };
    hooks.deleteQuestion = QStringLiteral("确认删除当前记录");
    hooks.keyColumn = QStringLiteral("zhao");
    // Every change the controller reports refills both grids, which keeps them in step with the
    // cursor.
    hooks.changed = [this] { fillGrids(); };
    m_ctl = new EditorController(&m_cursor, m_fields, m_toolbar, m_nav, hooks, this);

    // Enter walk of the boxes: number and name must not be empty; the last box stores the row
    // and, while adding, starts the next one.
    auto notEmpty = [this](int i, const QString& message) {
        return [this, i, message] {
            // A box is only required while adding or changing; while browsing, the walk passes any
            // text.
            if (m_ctl->browsing() || !m_text[i]->text().isEmpty())
                return true;
            Messages::critical(message);
            return false;
        };
    };
    m_fields->setStep(0, {notEmpty(0, QStringLiteral("位号不能为空")), 1, {}, true});
    m_fields->setStep(1, {notEmpty(1, QStringLiteral("名称不能为空")), 2, {}, true});
    // Boxes 2 to 4 step on without a check; box 5 wraps to 0 and runs enterLast, and the
    // card-number box (6) gets no step.
    for (int i = 2; i <= 4; ++i)
        m_fields->setStep(i, {{}, i + 1, {}, false});
    m_fields->setStep(5, {{}, 0, [this] { enterLast(); }, false});

    connect(m_toolbar, &EditorToolbar::keyTriggered, this, &Form_whdy::runKey);

    // Area list, administrators only.
    for (const CodedName& area : hallAreas())
        m_area->addItem(area.name, area.code);
    // No area is selected at start, so the label keeps its bare caption until one is chosen.
    m_area->setCurrentIndex(-1);
    m_area->setEnabled(session().czyAdmin);
    connect(m_area, &QComboBox::activated, this, &Form_whdy::chooseArea);

    if (!hallRuleColumnsPresent()) {
        // An older file: add what is missing, then ask for the window to be opened again.
        ensureZhdyRuleColumns();
        // Returning here skips reload, so the cursor is never loaded and runKey ignores every key
        // but Quit.
        m_bound = false;
        Messages::exclamation(QStringLiteral("台位表缺少字段，无法绑定 545 "
                                             "数据库升级完成，请重新进入【台位设置】。"));
        for (QAction* a : m_toolbar->actions())
            if (a->objectName() != QStringLiteral("Quit"))
                a->setEnabled(false);
        m_nav->setPairs(false, false);
        return;
    }
    m_ctl->reload(-1);
}

Form_whdy* Form_whdy::open() { return openSubWindow<Form_whdy>(QStringLiteral("Form_whdy")); }

void Form_whdy::buildUi()
{
    // The first string of each pair is the key that runKey compares against.
    m_toolbar = new EditorToolbar({{QStringLiteral("PrintView"), QStringLiteral("预览")},
                                   {QStringLiteral("print"), QStringLiteral("打印")},
                                   {QStringLiteral("Add"), QStringLiteral("增加")},
                                   {QStringLiteral("Edit"), QStringLiteral("修改")},
                                   {QStringLiteral("Save"), QStringLiteral("保存")},
                                   {QStringLiteral("Cancel"), QStringLiteral("取消")},
                                   {QStringLiteral("Find"), QStringLiteral("查询")},
                                   {QStringLiteral("Dele"), QStringLiteral("删除")},
                                   {QStringLiteral("Help"), QStringLiteral("帮助")},
                                   {QStringLiteral("Calc"), QStringLiteral("计算器")},
                                   {QStringLiteral("Quit"), QStringLiteral("退出")}},
                                  this);

    m_area = kit::comboBox(this, QStringLiteral("Combzd"));
    m_areaLabel = kit::label(this, QStringLiteral("Label2"), QStringLiteral("编码定义:   "));

    m_tabs = kit::named<QTabWidget>(this, QStringLiteral("SSTab1"));

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    m_fields = new FieldSet(this);
    const struct {
        const char* column;
        const char* label;
    } boxes[] = {{"zhao", " 位    号"},   {"mc", " 名    称"},        {"sybj", " 使用标记"},
                 {"fwfl", " 服务费率："}, {"zxjffz", "最小计费分钟"}, {"zdxffz", "最低消费分钟 "},
                 {"ktkh", "开台结帐卡号"}};
    // Index order matters: m_text[0] is the number box and m_text[1] the name box, which the Enter
    // checks and newRecord read.
    for (int i = 0; i < 7; ++i) {
        QLabel* label =
            kit::label(page, QStringLiteral("Label1_%1").arg(i), QString::fromUtf8(boxes[i].label));
        m_text[i] = kit::lineEdit(page, QStringLiteral("Text1_%1").arg(i));
        grid->addWidget(label, i, 0);
        grid->addWidget(m_text[i], i, 1);
        m_fields->add(m_text[i], QString::fromLatin1(boxes[i].column));
    }
    kit::limitToColumns(*m_fields, QStringLiteral("zhdy"));
    QLineEdit* pointH = kit::lineEdit(page, QStringLiteral("Text1_13")); // not bound
    pointH->hide();
    const char* helps[] = {
        "开台卡号输入：此卡号不能是会员卡，只能是是会员卡中没有此卡号，在营业界面中刷此卡后回车，自"
        "动执行开台或结帐操作。",
        "   最低消费分钟：如设成0，则不计最低消费，如最低消费60 "
        "客人消费不足60分钟按60分钟计算超过则按时间时间计算。",
        "   最小计费分钟数据为：如设置为15， 客人消费时间20分钟则系统按30分钟计算。      "};
    // Each help text sits beside its box: card number on row 6, minimum-charge minutes on row 5,
    // and minimum billing minutes on row 4.
    const int helpRow[] = {6, 5, 4};
    for (int i = 0; i < 3; ++i) {
        auto* help = new QLabel(QString::fromUtf8(helps[i]), page);
        help->setWordWrap(true);
        grid->addWidget(help, helpRow[i], 2);
    }
    m_nav = new NavButtons(page);
    grid->addWidget(m_nav, 7, 0, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    m_tabs->addTab(page, QStringLiteral("位号定义"));

    auto* browse = new QWidget;
    auto* browseLay = new QVBoxLayout(browse);
    m_gridDy = kit::named<QTableWidget>(browse, QStringLiteral("daGridDy"), 0, 4);
    m_gridDy->setHorizontalHeaderLabels({QStringLiteral(" 位 号"), QStringLiteral(" 名  称"),
                                         QStringLiteral("使用标记"), QString()});
    m_gridLy = kit::named<QTableWidget>(browse, QStringLiteral("DaGridLy"), 0, 4);
    m_gridLy->setHorizontalHeaderLabels({QStringLiteral("    位 号"),
                                         QStringLiteral("     部门名称"), QStringLiteral("人  数"),
                                         QStringLiteral(" 服务费率")});
    for (QTableWidget* g : {m_gridDy, m_gridLy}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        browseLay->addWidget(g);
        // A click in either grid moves the cursor only while browsing; m_filling keeps fillGrids'
        // own selection from moving it, and row is -1 when the grid has no current cell.
        connect(g, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (m_filling || !m_ctl->browsing() || row < 0)
                return;
            m_cursor.moveTo(row);
            m_ctl->showCurrent();
        });
    }
    m_tabs->addTab(browse, QStringLiteral("浏  览"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_areaLabel);
    top->addWidget(m_area);
    top->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addLayout(top);
    lay->addWidget(m_tabs, 1);

    // Sizes are given in twips and converted, then the window is centred on its screen's free
    // area.
    resize(twips(10000), twips(7540));
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void Form_whdy::fillGrids()
{
    m_filling = true;
    const QList<QSqlRecord>& rows = m_cursor.rows();
    for (QTableWidget* g : {m_gridDy, m_gridLy}) {
        // Setting the count to 0 first drops every old item before the grid is sized to the new
        // rows.
        g->setRowCount(0);
        g->setRowCount(rows.size());
    }
    auto cell = [](const QVariant& v) {
        auto* item = new QTableWidgetItem(shownText(v));
        const int type = v.typeId();
        // Whole and floating numbers are right-aligned, and text stays left.
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& rec = rows[r];
        m_gridDy->setItem(r, 0, cell(rec.value(QStringLiteral("zhao"))));
        m_gridDy->setItem(r, 1, cell(rec.value(QStringLiteral("mc"))));
        m_gridDy->setItem(r, 2, cell(rec.value(QStringLiteral("sybj"))));
        m_gridLy->setItem(r, 0, cell(rec.value(QStringLiteral("zhao"))));
        m_gridLy->setItem(r, 1, cell(rec.value(QStringLiteral("mc"))));
        // The headcount column (2) of the second grid is never filled.
        m_gridLy->setItem(r, 3, cell(rec.value(QStringLiteral("fwfl"))));
    }
    // Both grids then select the cursor's row; a pos below 0 leaves them without a selection.
    if (m_cursor.pos() >= 0) {
        m_gridDy->setCurrentCell(m_cursor.pos(), 0);
        m_gridLy->setCurrentCell(m_cursor.pos(), 0);
    }
    m_filling = false;
}

void Form_whdy::runKey(const QString& key)
{
    // Until the window is reopened after the upgrade, only Quit works.
    if (!m_bound && key != QStringLiteral("Quit"))
        return;
    if (key == QStringLiteral("Add")) {
        // The number and name boxes are on the first tab, so it is shown before a new row starts.
        m_tabs->setCurrentIndex(0);
        m_ctl->add();
    } else if (key == QStringLiteral("Edit")) {
        m_ctl->edit();
    } else if (key == QStringLiteral("Save")) {
        m_ctl->save();
    } else if (key == QStringLiteral("Cancel")) {
        m_ctl->cancel();
    } else if (key == QStringLiteral("Dele")) {
        m_ctl->remove();
    } else if (key == QStringLiteral("Find")) {
        find();
    } else if (key == QStringLiteral("Help")) {
        showHelp(QStringLiteral("settings"));
    } else if (key == QStringLiteral("Calc")) {
        // The calculator is started detached from the program's own folder, so it outlives this
        // window.
        QProcess::startDetached(QCoreApplication::applicationDirPath() + QStringLiteral("/calc"));
    } else if (key == QStringLiteral("Quit")) {
        closeOwnWindow(this);
    }
}

void Form_whdy::enterLast()
{
    if (m_ctl->browsing())
        return;
    // Only a row being added starts the next one; a changed row is stored and stays current.
    if (m_ctl->adding()) {
        // The next row starts only when the store succeeded, so a refused row stays on screen for
        // correction.
        if (m_ctl->save(false))
            m_ctl->add();
    } else {
        m_ctl->save(false);
    }
}

void Form_whdy::find()
{
    QInputDialog dlg(this);
    dlg.setObjectName(QStringLiteral("InputBox"));
    dlg.setWindowTitle(QStringLiteral("查询"));
    dlg.setLabelText(QStringLiteral("请输入位号:"));
    dlg.move(twips(800), twips(800));
    if (execDialog(&dlg) != QDialog::Accepted)
        return;
    const QString n = dlg.textValue();
    // An empty answer does nothing; any other answer is trimmed and matched against zhao.
    if (n.isEmpty())
        return;
    if (!m_cursor.find(QStringLiteral("zhao"), n.trimmed())) {
        Messages::exclamation(QStringLiteral("无符合条件记录"));
        return;
    }
    // On a match, the cursor's current row is shown in the boxes.
    m_ctl->showCurrent();
}

void Form_whdy::chooseArea(int index)
{
    // Clearing the list's choice (index -1) changes nothing.
    if (index < 0)
        return;
    // The area only names the list; the list itself stays whole.
    m_areaLabel->setText(QStringLiteral("编码定义:   ") + m_area->itemText(index));
    // The list is reloaded only while browsing, so an add or change under way is not thrown away.
    if (m_ctl->browsing())
        m_ctl->reload(0);
}

} // namespace velk
