/*
 * The goods catalogue editor: a definition tab of line edits bound to spzd columns beside a
 * two-column grid, and a browse tab with a wider grid, all over one RecordCursor on
 * catalogueSql(). An EditorController runs the add, edit, save and delete cycle over that cursor
 * and calls back into the window through the hooks from makeHooks, while the FieldSet steps from
 * setEnterWalk check each box as Enter moves on. Both grids read the same cursor, so a row picked
 * in either moves it, and selectCurrentRow mirrors the cursor back into both under m_selecting so
 * neither feeds the other. The catalogue is closed exactly once, from closeEvent or the
 * destructor, whichever comes first.
 */
#include "membersgoods/ui/Form_spbmdy.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/OperatorLog.h"
#include "foundation/Parameters.h"
#include "foundation/Session.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"
#include "membersgoods/ui/Form_spFind.h"
#include "printing/ui/BandRenderer.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velk {

Form_spbmdy::Form_spbmdy(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_spbmdy"));
    setWindowTitle(caption());
    OpenOperatorLog(caption());
    buildUi();

    // The cursor gets its query before the controller is built over it; buildUi must already have
    // run, because m_fields, m_toolbar and m_nav are passed in here.
    m_cursor.setQuery(catalogueSql());
    m_ctl = new EditorController(&m_cursor, m_fields, m_toolbar, m_nav, makeHooks(), this);
    // The Enter steps dereference m_ctl, so they are set only after the controller exists.
    setEnterWalk();
    connect(m_toolbar, &EditorToolbar::keyTriggered, this, &Form_spbmdy::runKey);

    // Groups and goods already received are in use before the first row is shown.
    if (catalogueHasGoods())
        showOutcome(markGoodsInUse());
    // Filling comes last, after the in-use marking, so the first rows read already carry it.
    m_ctl->reload(-1);
}

// Covers a window destroyed without a close event; after closeEvent has run, m_closed makes this a
// no-op.
Form_spbmdy::~Form_spbmdy() { closeCatalogueOnce(); }

Form_spbmdy* Form_spbmdy::open()
{
    // The name passed matches the objectName the constructor sets.
    return openSubWindow<Form_spbmdy>(QStringLiteral("Form_spbmdy"));
}

void Form_spbmdy::buildUi()
{
    // The first string of each pair is the key keyTriggered hands to runKey; applyGuard looks up
    // the "Dele" action by this key, so renaming it silently stops the delete guard.
    m_toolbar = new EditorToolbar({{QStringLiteral("PrintView"), QStringLiteral("预览")},
                                   {QStringLiteral("print"), QStringLiteral("打印")},
                                   {QString(), QString()},
                                   {QStringLiteral("Add"), QStringLiteral("增加")},
                                   {QStringLiteral("Edit"), QStringLiteral("修改")},
                                   {QStringLiteral("Save"), QStringLiteral("保存")},
                                   {QStringLiteral("Cancel"), QStringLiteral("撤消")},
                                   {QString(), QString()},
                                   {QStringLiteral("Find"), QStringLiteral("查询")},
                                   {QStringLiteral("Dele"), QStringLiteral("删除")},
                                   {QStringLiteral("Help"), QStringLiteral("帮助")},
                                   {QStringLiteral("Calc"), QStringLiteral("计算器")},
                                   {QStringLiteral("Quit"), QStringLiteral("退出")}},
                                  this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildDefinitionTab(), QStringLiteral("编码定义"));
    m_tabs->addTab(buildBrowseTab(), QStringLiteral("编码浏览"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addWidget(m_tabs, 1);
    resize(twips(8500), twips(6965));
}

QWidget* Form_spbmdy::buildDefinitionTab()
{
    auto* page = new QWidget;
    m_fields = new FieldSet(this);
    // All sixteen boxes start unbound at -1; only the eleven in bound below get a FieldSet index,
    // and 9 to 12 and 14 stay unbound and hidden.
    for (int i = 0; i < 16; ++i) {
        m_text[i] = new QLineEdit(page);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_field[i] = -1;
    }
    // Bound boxes; the code box first, where Add and Edit put the focus.
    const struct {
        int box;
        const char* column;
    } bound[] = {{0, "headcode"}, {1, "name"},     {2, "spjm"},   {3, "spdw"},
                 {4, "bm_sort"},  {5, "sp_max"},   {6, "sp_mix"}, {7, "spgg"},
                 {8, "spcd"},     {13, "point_h"}, {15, "spdj"}};
    for (const auto& b : bound)
        m_field[b.box] = m_fields->add(m_text[b.box], QString::fromLatin1(b.column));
    // Runs after every box is bound, so it reaches all eleven.
    kit::limitToColumns(*m_fields, QStringLiteral("spzd"));
    for (int i = 0; i < 16; ++i) {
        m_text[i]->setFocusPolicy(Qt::ClickFocus); // Enter walks the boxes, Tab does not
        // Only the boxes 0 to 6 and the price box 15 take input; the bound boxes 7, 8 and the
        // level box 13 are disabled and only show their values.
        m_text[i]->setEnabled(i <= 6 || i == 15);
    }
    for (int i : {9, 10, 11, 12, 14})
        m_text[i]->hide();
    m_text[9]->setToolTip(QStringLiteral("货物可保存时间(天)"));
    m_text[4]->setToolTip(QStringLiteral("仓库编码"));

    auto* boxes = new QGridLayout;
    const struct {
        int box;
        const char* label;
    } rows[] = {{0, " 商品编码"},  {1, " 商品名称"},  {2, " 商品简码"}, {3, " 计量单位"},
                {15, " 商品单价"}, {5, " 会员优惠 "}, {6, "非会员优惠"}};
    // Seven rows; the price box 15 lands in row 4, the row whose third column takes the warehouse
    // box and its picker below.
    for (int r = 0; r < 7; ++r) {
        auto* label = new QLabel(QString::fromUtf8(rows[r].label), page);
        label->setObjectName(QStringLiteral("Label1_%1").arg(rows[r].box));
        boxes->addWidget(label, r, 0);
        boxes->addWidget(m_text[rows[r].box], r, 1);
    }
    // The warehouse code shares the unit price's row, with its picker.
    m_cmdName = new QToolButton(page);
    m_cmdName->setObjectName(QStringLiteral("CmdName"));
    m_cmdName->setText(QStringLiteral("…"));
    m_cmdName->setToolTip(QStringLiteral("仓库编码"));
    connect(m_cmdName, &QToolButton::clicked, this, &Form_spbmdy::pickWarehouse);
    // Showing and hiding these two moves nothing else.
    for (QWidget* w : {static_cast<QWidget*>(m_cmdName), static_cast<QWidget*>(m_text[15])}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    // Starts hidden; eventFilter shows it only while the warehouse box has the focus and is
    // writable.
    m_cmdName->hide();
    auto* warehouse = new QHBoxLayout;
    warehouse->addWidget(m_text[4]);
    warehouse->addWidget(m_cmdName);
    boxes->addLayout(warehouse, 4, 2);
    // Focus in and out of the warehouse box drive the swap with the price box in eventFilter.
    m_text[4]->installEventFilter(this);
    // The level beside the code; the size and origin boxes below the reductions, shown unused.
    boxes->addWidget(m_text[13], 0, 2);
    boxes->addWidget(m_text[7], 7, 1);
    boxes->addWidget(m_text[8], 7, 2);
    // Boxes of a readable width; a wide window gives its room to the list.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 15})
        m_text[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    // Column 3 holds nothing, so its stretch soaks up spare width and columns 0 to 2 keep their
    // capped sizes.
    boxes->setColumnStretch(3, 1);

    m_nav = new NavButtons(page);

    m_gridDy = new QTableView(page);
    m_gridDy->setObjectName(QStringLiteral("daGridDy"));
    // A second model over the same cursor; listChanged refreshes it together with m_modelLy.
    m_modelDy = new CursorModel(&m_cursor,
                                {{QStringLiteral("headcode"), QStringLiteral("   商品编码")},
                                 {QStringLiteral("name"), QStringLiteral("   商品名称")}},
                                this);
    m_gridDy->setModel(m_modelDy);

    auto* help = new QLabel(
        QStringLiteral("【会员优惠】 与 【非会员优惠】使用说明\n\n"
                       "会员优惠：如果【商品单价】10 元 会员优惠 为 2  在商品销售时如果为会员购买"
                       "则此种商品价格将为 8 元\n\n"
                       "非会员优惠：如果【商品单价】10 元 非会员优惠 为 1  在商品销售时如果是非会员"
                       "购买，则此种商品价格将为 9 元"),
        page);
    help->setObjectName(QStringLiteral("Label2"));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addWidget(help, 1);
    left->addWidget(m_nav, 0, Qt::AlignLeft);
    auto* lay = new QHBoxLayout(page);
    lay->addLayout(left, 3);
    // The boxes get three parts of the width to the grid's two.
    lay->addWidget(m_gridDy, 2);
    return page;
}

QWidget* Form_spbmdy::buildBrowseTab()
{
    auto* page = new QWidget;
    m_gridLy = new QTableView(page);
    m_gridLy->setObjectName(QStringLiteral("DaGridLy"));
    m_modelLy = new CursorModel(&m_cursor,
                                {{QStringLiteral("headcode"), QStringLiteral("    商品编码")},
                                 {QStringLiteral("name"), QStringLiteral("     商品名称")},
                                 {QStringLiteral("spjm"), QStringLiteral("商品简码")},
                                 {QStringLiteral("spdw"), QStringLiteral("计量单位")},
                                 {QStringLiteral("spdj"), QStringLiteral(" 商品单价"), true}},
                                this);
    m_gridLy->setModel(m_modelLy);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(m_gridLy);
    // Set up here because m_gridDy already exists: buildUi builds the definition tab before this
    // one.
    for (QTableView* g : {m_gridDy, m_gridLy}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        g->horizontalHeader()->setStretchLastSection(true);
        // A row chosen in a grid becomes the current row; while editing the row stays.
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // m_selecting drops the change raised by selectCurrentRow's own
                    // setCurrentIndex; the null m_ctl check drops changes raised while the
                    // constructor builds the grids before the controller exists.
                    if (m_selecting || !m_ctl || !current.isValid())
                        return;
                    if (m_ctl->browsing()) {
                        m_cursor.moveTo(current.row());
                        m_ctl->showCurrent();
                    } else {
                        // While adding or editing, a click elsewhere is undone by putting the
                        // selection back on the cursor's row, so the record being edited never
                        // changes under the operator.
                        selectCurrentRow();
                    }
                });
    }
    return page;
}

EditorHooks Form_spbmdy::makeHooks()
{
    EditorHooks h;
    h.newRecord = [this] {
        // The next code follows the row shown before Add, or the row the Enter walk just stored.
        const QString base = m_proposalBase.isEmpty() ? m_text[0]->text() : m_proposalBase;
        // Consumed once: a later toolbar Add proposes from the row shown again.
        m_proposalBase.clear();
        QSqlRecord r = emptyGoodsRow();
        // The empty-cursor flag tells proposeNextCode there is no row to follow.
        r.setValue(QStringLiteral("headcode"), proposeNextCode(base, m_cursor.isEmpty()));
        return r;
    };
    h.check = [this](const QSqlRecord& r) {
        // An edit passes the cursor's current row as the old one, so the check can tell the row's
        // own values from another row's; an add passes an empty record.
        return checkGoods(r, m_ctl->adding() ? QSqlRecord() : m_cursor.current(), m_levels);
    };
    h.write = [this](const QSqlRecord& r, const QSqlRecord& old) {
        return storeGoods(r, old, m_levels);
    };
    h.deleteRefusal = [](const QSqlRecord& r) { return goodsDeleteRefusal(r); };
    // The controller's error string is written only on failure.
    h.remove = [this](const QSqlRecord& r, QString* error) {
        const Outcome o = deleteGoods(r, m_levels);
        if (!o.isOk())
            *error = o.error.text();
        return o.isOk();
    };
    h.deleteQuestion = QStringLiteral("是否删除当前记录");
    h.deleteIcon = MsgIcon::Exclamation;
    h.keyColumn = QStringLiteral("rid");
    h.listChanged = [this] {
        m_modelDy->refresh();
        m_modelLy->refresh();
    };
    // Keeps both grids' selections on the cursor's row after every change the controller reports.
    h.changed = [this] { selectCurrentRow(); };
    h.guard = [this] { applyGuard(); };
    h.print = [this](int lx) { print_set(lx); };
    h.find = [this] { find(); };
    return h;
}

void Form_spbmdy::setEnterWalk()
{
    auto step = [this](int box, FieldSet::Step s) {
        // Steps are keyed by FieldSet index, so only bound boxes can take one; every box stepped
        // here is in bound.
        m_fields->setStep(m_field[box], std::move(s));
    };
    // No next field is given: the name box gets the focus explicitly, and only while adding or
    // editing.
    step(0, {[this] { return checkCode(); }, -1,
             [this] {
                 if (!m_ctl->browsing())
                     m_text[1]->setFocus();
             },
             true});
    step(1, {[this] {
                 if (!m_text[1]->text().isEmpty())
                     return true;
                 Messages::critical(QStringLiteral("商品名称不能为空"));
                 return false;
             },
             m_field[2],
             {},
             false});
    step(2, {{},
             m_field[3],
             [this] {
                 // On leaving the short code in entry it is uppercased, e.g. "abc" is stored as
                 // "ABC".
                 if (!m_ctl->browsing() && !m_text[2]->text().isEmpty())
                     m_text[2]->setText(m_text[2]->text().toUpper());
             },
             false});
    step(3, {[this] {
                 if (!m_text[3]->text().isEmpty())
                     return true;
                 Messages::exclamation(QStringLiteral("计量单位不能为空"));
                 return false;
             },
             m_field[15],
             {},
             false});
    // Leaving the price box moves on as Enter does, unless it is left for the warehouse box
    // that shares its row.
    step(15, {{}, m_field[5], {}, true, true, m_text[4]});
    step(5, {{}, m_field[6], {}, true});
    // The last box has no next field; enterLast stores the row and starts another.
    step(6, {{}, -1, [this] { enterLast(); }, false});
    step(4, {[this] {
                 const QString code = m_text[4]->text();
                 // An empty warehouse code, or any code while browsing, passes; otherwise
                 // warehouseName must find it.
                 if (m_ctl->browsing() || code.isEmpty() || warehouseName(code))
                     return true;
                 Messages::critical(QStringLiteral("仓库编号错误！"));
                 return false;
             },
             m_field[15],
             {},
             true});
}

bool Form_spbmdy::checkCode()
{
    const bool adding = m_ctl->adding();
    // -1 when adding or with no rows, otherwise the shown row's rid, so an edited row can keep its
    // own code without being taken for a duplicate.
    const qint64 own =
        adding || m_cursor.isEmpty() ? -1 : m_cursor.value(QStringLiteral("rid")).toLongLong();
    QSqlError error;
    const CodeCheck c =
        checkCatalogueCode(m_text[0]->text(), m_levels, own, !m_ctl->browsing(), &error);
    // A read error is tested before the result, so a failed read never lets the code through.
    if (error.isValid()) {
        // The catalogue cannot be read: no code can be told free, the window gives up.
        Messages::critical(QStringLiteral("未知错误,退出。"));
        closeOwnWindow(this);
        return false;
    }
    // The level is shown whenever one is reported, even when the code is then refused.
    if (c.level > 0)
        m_text[13]->setText(QString::number(c.level));
    if (!c.ok()) {
        Messages::critical(c.message);
        return false;
    }
    // The normalised code replaces the typed text only in entry; while browsing the box keeps what
    // it shows.
    if (!m_ctl->browsing() && m_text[0]->text() != c.code)
        m_text[0]->setText(c.code);
    return true;
}

void Form_spbmdy::enterLast()
{
    // The unit is checked again here, because Enter can reach this box without passing the unit
    // box's step.
    if (m_text[3]->text().isEmpty()) {
        Messages::exclamation(QStringLiteral("计量单位不能为空"));
        return;
    }
    // An empty code ends the walk silently, with no message and no save.
    if (m_text[0]->text().isEmpty())
        return;
    if (m_ctl->browsing()) {
        // While browsing, Enter on the last box steps to the next row and starts again at the code
        // box.
        m_cursor.next();
        m_ctl->showCurrent();
        m_text[0]->setFocus();
        return;
    }
    // Store the row, added or edited, and start the next one at once; a refused row stays.
    m_proposalBase = m_text[0]->text().trimmed();
    if (!m_ctl->save(false)) {
        m_proposalBase.clear();
        return;
    }
    m_ctl->add();
}

void Form_spbmdy::applyGuard()
{
    const bool rows = !m_cursor.isEmpty();
    // With no rows there is no current row to ask, so a default guard stands in.
    const GoodsGuard g = rows ? guardOf(m_cursor.current()) : GoodsGuard{};
    if (m_ctl->browsing()) {
        if (QAction* dele = m_toolbar->action(QStringLiteral("Dele")))
            dele->setEnabled(rows && g.deleteAllowed);
        m_cmdName->setEnabled(false);
        return;
    }
    // Only an existing row can be locked; a new one always takes a code and warehouse.
    const bool locked = !m_ctl->adding() && g.codeLocked;
    m_text[0]->setReadOnly(locked);
    m_text[4]->setReadOnly(locked);
    m_cmdName->setEnabled(!locked);
}

// Setting the selection raises currentRowChanged, which the grids' handler drops while m_selecting
// is set.
void Form_spbmdy::selectCurrentRow()
{
    m_selecting = true;
    const int row = m_cursor.pos();
    for (QTableView* g : {m_gridDy, m_gridLy}) {
        // A negative position, as on an empty cursor, clears both selections.
        if (row < 0) {
            g->clearSelection();
            continue;
        }
        const QModelIndex i = g->model()->index(row, 0);
        g->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        g->scrollTo(i);
    }
    m_selecting = false;
}

void Form_spbmdy::runKey(const QString& key)
{
    // Add switches to the definition tab first, so the boxes it fills are in view.
    if (key == QLatin1String("Add"))
        m_tabs->setCurrentIndex(0);
    m_ctl->runKey(key);
}

void Form_spbmdy::find()
{
    const GoodsSearch s = Form_spFind::ask(this);
    // A cancelled search changes nothing.
    if (s.isEmpty())
        return;
    QVariantList values;
    const QString condition = s.condition(&values);
    // The condition's placeholders are bound from values in order.
    m_ctl->setQuery(catalogueSql(condition), values, 0);
    if (m_cursor.isEmpty()) {
        Messages::exclamation(QStringLiteral("无符合条件的记录!"));
        // No match falls back to the whole catalogue rather than leaving an empty list.
        m_ctl->setQuery(catalogueSql(), {}, 0);
    }
}

ReportTable Form_spbmdy::report() const
{
    // Reads the cursor's rows, so after a Find only the rows found are printed.
    return catalogueReport(m_cursor.rows(), params().coName, Clock::today());
}

void Form_spbmdy::print_set(int lx)
{
    const BandReport band = catalogueBandReport(report());
    // lx 1 previews; any other value prints, and only a Failed result is reported, so other
    // results pass silently.
    if (lx == 1) {
        previewBandReport(band);
        return;
    }
    QString error;
    if (printBandReport(band, true, &error) == PrintResult::Failed)
        Messages::critical(error);
}

void Form_spbmdy::pickWarehouse()
{
    // A locked row's warehouse cannot be changed through the picker either.
    if (m_text[4]->isReadOnly())
        return;
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("WarehousePicker"));
    dlg.setWindowTitle(QStringLiteral("仓库编码"));
    auto* list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("List1"));
    for (const Warehouse& w : warehouses()) {
        auto* item = new QListWidgetItem(w.code.toString() + QStringLiteral("  ") + w.name, list);
        // The list shows "code  name" but the item keeps the bare code, which is what goes into
        // the box.
        item->setData(Qt::UserRole, w.code);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(list);
    lay->addWidget(buttons);
    // Accept with no item chosen leaves the box as it was.
    if (execDialog(&dlg) != QDialog::Accepted || !list->currentItem())
        return;
    m_text[4]->setText(list->currentItem()->data(Qt::UserRole).toString());
    // Focus moved to the dialog with an active-window reason, which eventFilter ignores, so the
    // price box is put back here by hand.
    m_text[15]->show();
    m_text[15]->setFocus();
}

bool Form_spbmdy::eventFilter(QObject* watched, QEvent* event)
{
    // The warehouse box takes the price box's place while it has the focus, with its picker.
    if (watched == m_text[4] && event->type() == QEvent::FocusIn) {
        m_text[15]->hide();
        m_cmdName->setVisible(!m_text[4]->isReadOnly());
    } else if (watched == m_text[4] && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or a popup, as when the picker dialog opens, keeps
        // the warehouse layout, so its own button stays.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_text[15]->show();
            m_cmdName->hide();
        }
    }
    // The event is never eaten; the box still gets its focus events.
    return QWidget::eventFilter(watched, event);
}

void Form_spbmdy::closeCatalogueOnce()
{
    if (m_closed)
        return;
    // Set before the calls, so a re-entry during them does nothing.
    m_closed = true;
    showOutcome(closeCatalogue(m_levels));
    CloseOperatorLog(session().czyName, caption());
}

void Form_spbmdy::closeEvent(QCloseEvent* e)
{
    closeCatalogueOnce();
    QWidget::closeEvent(e);
}

} // namespace velk
