/*
 * One voucher window with two modes, stock-in and counter sale, over the book m_book, with one
 * line edit per voucher column in m_box. m_currentId is the stored row shown while browsing and
 * m_editId the row being edited, 0 for a new voucher; m_entry marks an entry in progress and
 * m_filling marks fills done by code, so the amount calculation and the payment and table coupling
 * ignore them. Opening the window, saving, and coming back to the front from another frame window
 * while browsing each start a new voucher through xs_add, and Cancel goes back to browsing the
 * stored rows. In sale mode the table combo is reloaded from the open bills each time it drops
 * down, on activation and after a save.
 */
#include "membersgoods/ui/Form_spgl.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/OperatorLog.h"
#include "foundation/Session.h"
#include "foundation/Upgrades.h"
#include "foundation/VbText.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"
#include "membersgoods/ui/Form_datecz.h"
#include "membersgoods/ui/Form_dmcz1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

namespace {

// Both the payment combo's items and the values the coupling lambdas compare against; the hidden
// fkfs box stores the chosen text.
const QString kCash = QStringLiteral("现金");
const QString kCard = QStringLiteral("刷卡");

// The table combo reads the open bills again whenever it drops down.
class TableCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left empty; buildUi sets it to refreshTables.
    std::function<void()> beforePopup;

protected:
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

QString plainNumber(const QVariant& v)
{
    // A null or missing value shows as an empty box rather than a zero.
    if (v.isNull() || !v.isValid())
        return {};
    return vbCStr(v.toDouble());
}

} // namespace

QString Form_spgl::windowName(VoucherMode mode)
{
    // Each mode has its own name, so a stock-in and a sale window can both be open, each found by
    // open under its own name.
    return mode == VoucherMode::StockIn ? QStringLiteral("Form_spgl_sr")
                                        : QStringLiteral("Form_spgl_zc");
}

Form_spgl::Form_spgl(VoucherMode mode, QWidget* parent) : QWidget(parent), m_book(mode)
{
    setObjectName(windowName(mode));
    setWindowTitle(caption());
    buildUi();

    if (mode == VoucherMode::StockIn) {
        // Sale-only widgets are found by object name; a name not found is just skipped, leaving
        // that widget shown.
        for (const char* name : {"Label3", "Combzhao", "Label2_1", "LabJz", "Label2_6", "Combo1"})
            if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->hide();
    } else {
        m_label1->setText(QStringLiteral("商品销售管理 "));
        // A counter sale writes the date it is paid on.
        ensureGoodsMoneyDate();
        refreshTables();
        // The hidden payment box starts as cash, matching the combo's first item.
        m_box[9]->setText(kCash);
    }

    // Shows the last stored row first; if xs_add then cannot read the next number it returns early
    // and this row stays shown and locked.
    m_currentId = m_book.lastId();
    showRow(m_currentId);
    zzdlock(true);
    OpenOperatorLog(caption());
    // Opening the window starts a new voucher at once.
    xs_add();
}

Form_spgl::~Form_spgl() { closeLog(); }

Form_spgl* Form_spgl::open(const QString& spgl_mode)
{
    // The mode string goes to the session before any window is made.
    session().spgl_mode = spgl_mode;
    const VoucherMode mode = voucherModeOf(spgl_mode);
    WindowHost* frame = WindowHost::instance();
    // With no frame the window stands alone and deletes itself when closed.
    if (!frame) {
        auto* w = new Form_spgl(mode);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    // An open window of this mode is brought forward rather than a second made; its constructor
    // does not run again, so no fresh voucher is started.
    if (QWidget* open = frame->findSubWindow(windowName(mode)))
        return qobject_cast<Form_spgl*>(frame->showSubWindow(open));
    auto* w = qobject_cast<Form_spgl*>(frame->showSubWindow(new Form_spgl(mode)));
    CenterInMainWindow(w);
    return w;
}

Form_spgl* Form_spgl::openSale(const QString& table)
{
    Form_spgl* w = open(QStringLiteral("zc"));
    // The table is filled only into an untouched new sale voucher and only when it has an open
    // bill; setting it in entry also switches the payment to card.
    if (w && w->untouched() && openBillTables().contains(table.trimmed()))
        w->m_combzhao->setEditText(table.trimmed());
    return w;
}

void Form_spgl::buildUi()
{
    m_toolbar = new EditorToolbar({{QStringLiteral("PrintView"), QStringLiteral("预览")},
                                   {QStringLiteral("print"), QStringLiteral("打印")},
                                   {QStringLiteral("Add"), QStringLiteral("增加")},
                                   {QStringLiteral("Edit"), QStringLiteral("修改")},
                                   {QStringLiteral("Save"), QStringLiteral("保存")},
                                   {QStringLiteral("Cancel"), QStringLiteral("撤消")},
                                   {QStringLiteral("Find"), QStringLiteral("查询")},
                                   {QStringLiteral("Dele"), QStringLiteral("删除")},
                                   {QStringLiteral("Help"), QStringLiteral("帮助")},
                                   {QStringLiteral("Calc"), QStringLiteral("计算")},
                                   {QStringLiteral("Quit"), QStringLiteral("退出")}},
                                  this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_toolbar, &EditorToolbar::keyTriggered, this, &Form_spgl::runKey);

    m_label1 = new QLabel(QStringLiteral("商品进货管理 "), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont big = m_label1->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_label1->setFont(big);
    m_label1->setAlignment(Qt::AlignCenter);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_fields = new FieldSet(this);
    // In box order; the Enter steps below address boxes by their position here, so this order must
    // stay the box order.
    const char* columns[] = {"dj_id",  "rc",  "wlcode",  "count", "price",
                             "amount", "jsr", "czyname", "abs",   "fkfs"};
    for (int i = 0; i < 10; ++i) {
        m_box[i] = new QLineEdit(this);
        m_box[i]->setObjectName(QStringLiteral("Txtzzd_%1").arg(i));
        m_fields->add(m_box[i], QString::fromLatin1(columns[i]));
    }
    kit::limitToColumns(*m_fields, m_book.table());
    // The voucher number comes only from nextNumber, never from typing.
    m_box[0]->setReadOnly(true);
    m_box[9]->hide(); // lies under the payment combo

    m_cmdDate = new QPushButton(QStringLiteral("..."), this);
    m_cmdDate->setObjectName(QStringLiteral("CmdDate"));
    m_cmdDate->setFixedWidth(28);
    connect(m_cmdDate, &QPushButton::clicked, this, &Form_spgl::pickDate);
    m_command1 = new QPushButton(QStringLiteral("..."), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setFixedWidth(28);
    connect(m_command1, &QPushButton::clicked, this, &Form_spgl::pickGoods);

    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({kCash, kCard});
    auto* tables = new TableCombo(this);
    tables->beforePopup = [this] { refreshTables(); };
    m_combzhao = tables;
    m_combzhao->setObjectName(QStringLiteral("Combzhao"));
    m_combzhao->setEditable(true);
    m_combzhao->setInsertPolicy(QComboBox::NoInsert);
    // The table's typed text is held to the ckv_zc.zhao column.
    kit::limitToColumn(m_combzhao->lineEdit(), QStringLiteral("ckv_zc"), QStringLiteral("zhao"));
    m_labJz = label("LabJz", QStringLiteral("未结账"));

    auto withButton = [this](QWidget* box, QWidget* button) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(box, 1);
        h->addWidget(button);
        return w;
    };

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(label("Label2_0", QStringLiteral("单据号")), 0, 0);
    grid->addWidget(m_box[0], 0, 1);
    grid->addWidget(label("Label2_13", QStringLiteral("日  期")), 0, 2);
    grid->addWidget(withButton(m_box[1], m_cmdDate), 0, 3);
    grid->addWidget(label("Label2_11", QStringLiteral("商品名称")), 1, 0);
    grid->addWidget(withButton(m_box[2], m_command1), 1, 1, 1, 3);
    grid->addWidget(label("Label2_7", QStringLiteral("数  量")), 2, 0);
    grid->addWidget(m_box[3], 2, 1);
    grid->addWidget(label("Label2_4", QStringLiteral("单  价")), 2, 2);
    grid->addWidget(m_box[4], 2, 3);
    grid->addWidget(label("Label2_5", QStringLiteral("金  额")), 3, 0);
    grid->addWidget(m_box[5], 3, 1);
    grid->addWidget(label("Label2_6", QStringLiteral("付款方式")), 3, 2);
    grid->addWidget(m_combo1, 3, 3);
    grid->addWidget(label("Label3", QStringLiteral("选择台号")), 4, 0);
    grid->addWidget(m_combzhao, 4, 1);
    grid->addWidget(label("Label2_1", QStringLiteral("是否结账")), 4, 2);
    grid->addWidget(m_labJz, 4, 3);
    grid->addWidget(label("Label2_2", QStringLiteral("经手人")), 5, 0);
    grid->addWidget(m_box[6], 5, 1);
    grid->addWidget(label("Label2_3", QStringLiteral("制  单")), 5, 2);
    grid->addWidget(m_box[7], 5, 3);
    grid->addWidget(label("Label2_17", QStringLiteral("备  注")), 6, 0);
    grid->addWidget(m_box[8], 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    m_nav = new NavButtons(this);
    connect(m_nav, &NavButtons::moveRequested, this, &Form_spgl::move);

    // The voucher keeps its form's width when the window is maximised in the frame.
    auto* form = new QWidget(this);
    form->setMaximumWidth(640);
    auto* formLay = new QVBoxLayout(form);
    formLay->setContentsMargins(0, 0, 0, 0);
    formLay->addWidget(m_label1);
    formLay->addSpacing(6);
    formLay->addLayout(grid);
    formLay->addSpacing(6);
    formLay->addWidget(m_nav, 0, Qt::AlignLeft);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_toolbar);
    lay->addWidget(form, 0, Qt::AlignHCenter);
    lay->addStretch();
    resize(660, 400);

    // Enter walks the boxes from the date to the operator.
    for (int i = 1; i <= 7; ++i)
        m_fields->setStep(i, {{}, i + 1, {}, false});
    // Replaces box 2's plain step: leaving the goods box first looks the goods up, and since the
    // check always returns true a failed lookup never holds the focus.
    m_fields->setStep(2, {[this] {
                              LookUpGoods();
                              return true;
                          },
                          3,
                          {},
                          true});

    // The amount follows each change to the count or the price.
    connect(m_box[3], &QLineEdit::textChanged, this, &Form_spgl::jejs);
    connect(m_box[4], &QLineEdit::textChanged, this, &Form_spgl::jejs);
    connect(m_combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // The hidden fkfs box always copies the payment; choosing cash during entry clears the
        // table, and typing a table below picks card.
        m_box[9]->setText(t);
        if (t == kCash && m_entry && !m_filling)
            m_combzhao->setEditText(QString());
    });
    connect(m_combzhao, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // An emptied table never switches back to cash, so the clear above cannot loop.
        if (!t.isEmpty() && m_entry && !m_filling)
            m_combo1->setCurrentText(kCard);
    });
}

void Form_spgl::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The connection is made once, on the first show after the window sits in a frame subwindow.
    if (m_hooked)
        return;
    // Coming back to the front from another window of the frame is an activation; a modal
    // dialog or message box of this window closing is not.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        m_hooked = true;
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, &Form_spgl::onActivated);
    }
}

void Form_spgl::onActivated(QMdiSubWindow* w)
{
    // A null window, as when the frame has no active subwindow, is ignored.
    if (!w)
        return;
    const bool mine = w == parentWidget();
    // Only this window becoming active after another counts; activating it again while already
    // last active does not.
    const bool cameBack = mine && m_lastActive != w;
    m_lastActive = w;
    if (!cameBack)
        return;
    if (mode() == VoucherMode::Sale)
        refreshTables();
    // A pending voucher is never dropped or stored behind the operator's back.
    if (m_browse)
        xs_add();
}

void Form_spgl::refreshTables()
{
    if (mode() != VoucherMode::Sale)
        return;
    const QString text = m_combzhao->currentText();
    // The flag is saved and restored rather than cleared, so a call from inside another fill
    // leaves the outer fill still marked.
    const bool filling = m_filling;
    m_filling = true;
    m_combzhao->clear();
    m_combzhao->addItems(openBillTables());
    // The text typed or shown survives the reload of the items.
    m_combzhao->setEditText(text);
    m_filling = filling;
}

void Form_spgl::kongjian_enabled(bool browse)
{
    // Recorded for move and onActivated, which act only while browsing.
    m_browse = browse;
    m_toolbar->setBrowseState(browse);
    if (browse) {
        // Nothing to edit or delete on an empty list.
        m_toolbar->action(QStringLiteral("Edit"))->setEnabled(m_currentId != 0);
        m_toolbar->action(QStringLiteral("Dele"))->setEnabled(m_currentId != 0);
        setNavFromPosition();
    } else {
        // No moving between rows while an entry is open.
        m_nav->setPairs(false, false);
    }
}

void Form_spgl::zzdlock(bool locked)
{
    // Boxes 1 to 8 only: the number box stays read-only and the payment box hidden.
    m_fields->setLocked(1, 8, locked);
    m_combo1->setEnabled(!locked);
    m_combzhao->setEnabled(!locked);
    m_cmdDate->setEnabled(!locked);
    m_command1->setEnabled(!locked);
}

void Form_spgl::setNavFromPosition()
{
    if (!m_currentId) {
        m_nav->setPairs(false, false);
        return;
    }
    // Each pair is enabled only when a row lies in that direction.
    m_nav->setPairs(m_book.previousId(m_currentId) != 0, m_book.nextId(m_currentId) != 0);
}

void Form_spgl::showRow(qint64 id)
{
    // Id 0 gives an empty record, so every box is cleared.
    const QSqlRecord r = id ? m_book.row(id) : QSqlRecord();
    m_filling = true;
    m_box[0]->setText(r.value(QStringLiteral("dj_id")).toString());
    m_box[1]->setText(r.value(QStringLiteral("rc")).toString());
    m_box[2]->setText(r.value(QStringLiteral("wlcode")).toString());
    // The count shows as a plain number, the price and amount through voucherMoneyText.
    m_box[3]->setText(plainNumber(r.value(QStringLiteral("count"))));
    m_box[4]->setText(voucherMoneyText(r.value(QStringLiteral("price"))));
    m_box[5]->setText(voucherMoneyText(r.value(QStringLiteral("amount"))));
    m_box[6]->setText(r.value(QStringLiteral("jsr")).toString());
    m_box[7]->setText(r.value(QStringLiteral("czyname")).toString());
    m_box[8]->setText(r.value(QStringLiteral("abs")).toString());
    m_box[9]->setText(r.value(QStringLiteral("fkfs")).toString());
    m_filling = false;
    // The sale extras are shown only for a stored row.
    if (mode() == VoucherMode::Sale && !r.isEmpty())
        refreshSaleDisplay(r);
}

void Form_spgl::refreshSaleDisplay(const QSqlRecord& row)
{
    // Shown from the row's table, never written back.
    m_filling = true;
    // A non-zero jzbj marks the bill paid; any other value shows unpaid.
    m_labJz->setText(row.value(QStringLiteral("jzbj")).toLongLong() != 0
                         ? QStringLiteral("已结账")
                         : QStringLiteral("未结账"));
    const QString zhao = row.value(QStringLiteral("zhao")).toString();
    m_combzhao->setEditText(zhao);
    // A row with a table counts as card, one without as cash; the stored fkfs is not consulted.
    m_combo1->setCurrentText(zhao.isEmpty() ? kCash : kCard);
    m_filling = false;
}

void Form_spgl::xs_add()
{
    // Cleared first, so the clearing below is not taken for typing; a failed read of the number
    // then leaves the window as it was.
    m_entry = false;
    QSqlError err;
    const int number = m_book.nextNumber(&err);
    if (err.isValid()) {
        ShowDbError(err);
        return;
    }
    zzdlock(false);
    m_editId = 0;
    m_filling = true;
    for (QLineEdit* b : m_box)
        b->clear();
    m_box[0]->setText(QString::number(number));
    m_box[7]->setText(session().czyName);
    // A new voucher carries the session's business date and operator.
    m_box[1]->setText(toDbDate(session().yyDate));
    if (mode() == VoucherMode::Sale) {
        m_box[9]->setText(kCash);
        m_combo1->setCurrentText(kCash);
        m_combzhao->setEditText(QString());
        m_labJz->setText(QStringLiteral("未结账"));
    }
    m_filling = false;
    m_entry = true;
    kongjian_enabled(false);
    m_box[1]->setFocus();
}

bool Form_spgl::untouched() const
{
    // A voucher being edited or no entry at all is never untouched.
    if (!m_entry || m_editId)
        return false;
    // The number, date and maker are ignored, because xs_add fills them itself.
    for (int i : {2, 3, 4, 5, 6, 8})
        if (!m_box[i]->text().isEmpty())
            return false;
    return m_combzhao->currentText().isEmpty();
}

void Form_spgl::LookUpGoods()
{
    if (!m_entry)
        return;
    const QString t = m_box[2]->text();
    if (t.isEmpty())
        return;
    QSqlError err;
    // Qualified because this member hides the free function of the same name.
    const std::optional<GoodsPick> g = velk::LookUpGoods(t, &err);
    if (err.isValid()) {
        ShowDbError(err);
        return;
    }
    if (!g) {
        // Unknown goods leave the typed text in the box.
        Messages::info(VoucherText::unknownGoods);
        return;
    }
    // The typed text is replaced by the goods' name and its price.
    m_box[2]->setText(g->name);
    m_box[4]->setText(g->price.toText());
}

void Form_spgl::pickGoods()
{
    // The picker opens just below its button.
    const QPoint at = m_command1->mapToGlobal(QPoint(0, m_command1->height()));
    if (!Form_dmcz1::pick(this, at))
        return;
    // The pick is read from Form_dmcz1's static fields after it returns true.
    m_box[2]->setText(Form_dmcz1::pickName);
    m_box[4]->setText(Form_dmcz1::pickPrice.toText());
    m_box[3]->setFocus();
}

void Form_spgl::pickDate()
{
    const QPoint at = m_cmdDate->mapToGlobal(QPoint(m_cmdDate->width(), 0));
    // A cancelled pick leaves the date as it was.
    if (const std::optional<QDate> d = Form_datecz::pick(this, at))
        m_box[1]->setText(toDbDate(*d));
}

void Form_spgl::jejs()
{
    if (!m_entry || m_filling)
        return;
    // When no amount comes back the amount box keeps its text.
    if (const std::optional<QString> a = voucherAmountText(m_box[3]->text(), m_box[4]->text()))
        m_box[5]->setText(*a);
}

void Form_spgl::runKey(const QString& key)
{
    // A key whose action exists and is disabled is ignored; a key with no action goes on.
    if (QAction* a = m_toolbar->action(key); a && !a->isEnabled())
        return;
    // Find, Help, print and PrintView match no branch and do nothing here.
    if (key == QStringLiteral("Add")) {
        xs_add();
    } else if (key == QStringLiteral("Edit")) {
        edit();
    } else if (key == QStringLiteral("Save")) {
        save();
    } else if (key == QStringLiteral("Cancel")) {
        cancel();
    } else if (key == QStringLiteral("Dele")) {
        dj_del();
    } else if (key == QStringLiteral("Calc")) {
        startCalculator();
    } else if (key == QStringLiteral("Quit")) {
        closeOwnWindow(this);
    }
}

void Form_spgl::edit()
{
    if (!m_currentId)
        return;
    zzdlock(false);
    // A non-zero m_editId makes save update this row instead of adding one.
    m_editId = m_currentId;
    // The edit starts from the stored price and amount, not from their two decimals shown, so
    // that what the cashier leaves alone is stored again unchanged.
    const QSqlRecord r = m_book.row(m_currentId);
    m_filling = true;
    m_box[4]->setText(plainNumber(r.value(QStringLiteral("price"))));
    m_box[5]->setText(plainNumber(r.value(QStringLiteral("amount"))));
    m_filling = false;
    m_entry = true;
    kongjian_enabled(false);
    m_box[1]->setFocus();
}

void Form_spgl::save()
{
    if (!m_entry)
        return;
    VoucherInput in;
    in.date = m_box[1]->text();
    in.goods = m_box[2]->text();
    in.count = m_box[3]->text();
    in.price = m_box[4]->text();
    in.amount = m_box[5]->text();
    in.handler = m_box[6]->text();
    in.maker = m_box[7]->text();
    in.remarks = m_box[8]->text();
    // Payment and table are sent only for a sale.
    if (mode() == VoucherMode::Sale) {
        in.payment = m_box[9]->text();
        in.table = m_combzhao->currentText();
    }
    const VoucherSaveResult res = m_book.save(in, m_editId);
    if (!res.ok()) {
        // A refused voucher stays open for correction.
        showOutcome(res.outcome);
        return;
    }
    m_currentId = res.id;
    if (mode() == VoucherMode::Sale)
        refreshTables();
    kongjian_enabled(true);
    // A stored voucher is followed at once by a fresh one.
    xs_add();
}

void Form_spgl::cancel()
{
    zzdlock(true);
    m_entry = false;
    m_editId = 0;
    // If the current row no longer exists, the last stored one is shown.
    if (m_currentId && m_book.row(m_currentId).isEmpty())
        m_currentId = m_book.lastId();
    kongjian_enabled(true);
    showRow(m_currentId);
}

void Form_spgl::dj_del()
{
    if (!m_currentId)
        return;
    // The refusal is checked before asking, so a row that cannot go is never offered for deletion.
    const Outcome refusal = m_book.deleteRefusal(m_currentId);
    if (!refusal.isOk()) {
        showOutcome(refusal);
        return;
    }
    if (!Messages::question(VoucherText::deleteQuestion))
        return;
    // Both neighbours are read before the row is removed.
    const qint64 next = m_book.nextId(m_currentId);
    const qint64 previous = m_book.previousId(m_currentId);
    const Outcome done = m_book.remove(m_currentId);
    if (!done.isOk()) {
        showOutcome(done);
        return;
    }
    // The next row, or the new last one after the last was deleted.
    m_currentId = next ? next : previous;
    kongjian_enabled(true);
    showRow(m_currentId);
}

void Form_spgl::move(int index)
{
    if (!m_browse || !m_currentId)
        return;
    qint64 to = m_currentId;
    // 0 first, 1 previous, 2 next, 3 last; at either end the current row stays, and any other
    // index does nothing.
    switch (index) {
    case 0:
        to = m_book.firstId();
        break;
    case 1:
        if (const qint64 p = m_book.previousId(m_currentId))
            to = p;
        break;
    case 2:
        if (const qint64 n = m_book.nextId(m_currentId))
            to = n;
        break;
    case 3:
        to = m_book.lastId();
        break;
    default:
        return;
    }
    // An empty book gives 0, which leaves the current id as it was.
    if (to)
        m_currentId = to;
    showRow(m_currentId);
    setNavFromPosition();
}

void Form_spgl::closeEvent(QCloseEvent* e)
{
    closeLog();
    QWidget::closeEvent(e);
}

void Form_spgl::closeLog()
{
    if (m_logClosed)
        return;
    // Set before logging, so the destructor after closeEvent logs nothing more.
    m_logClosed = true;
    CloseOperatorLog(session().czyName, caption());
}

} // namespace velk
