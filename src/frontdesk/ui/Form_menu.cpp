#include "frontdesk/ui/Form_menu.h"
#include "foundation/ui/HelpWindow.h"

#include "frontdesk/DeskQueries.h"
#include "frontdesk/ui/BoardView.h"
#include "frontdesk/ui/TransferPanelView.h"

#include "devices/CardReader.h"
#include "devices/LampController.h"
#include "foundation/AppInfo.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Outcome.h"
#include "foundation/Parameters.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Upgrades.h"
#include "foundation/VbText.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"
#include "foundation/ui/frm_syskey.h"
#include "frontdesk/ui/Formstop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

namespace {

int twipsY(const QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

QLineEdit* makeBox(QWidget* parent, const char* name, const QString& text = QString(),
                   bool locked = false)
{
    QLineEdit* e = kit::lineEdit(parent, QString::fromLatin1(name), text);
    e->setReadOnly(locked);
    return e;
}

// The discount box is typed into only by an operator with a maximum discount above 0; locked, it
// looks it and says why.
void lockDiscountBox(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, locked ? p.color(QPalette::Window)
                                      : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
    box->setToolTip(locked ? QStringLiteral("当前操作员的最大折扣为 0，不能打折。")
                           : QStringLiteral("0 为不打折 ，请输入大于 0 小于10的数字。"));
}

} // namespace

Form_menu::Form_menu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_menu"));
    beeper = [] { QApplication::beep(); };
    buildControls();
    m_menus = new DeskMenus(this, m_toolbar);
    connectTableControls();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(6000); // never enabled: a lamp command is sent once
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(6000);
    connect(m_timer2, &QTimer::timeout, this, &Form_menu::onTimer2);
    m_timer3 = new QTimer(this);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer3->setInterval(50000);
    connect(m_timer3, &QTimer::timeout, this, &Form_menu::onTimer3);
    m_timer2->start();
    m_timer3->start();

    connect(qApp, &QApplication::focusChanged, this, [this] { updateActivation(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &Form_menu::openHelp);

    load();
}

Form_menu::~Form_menu()
{
    m_timer1->stop();
    m_timer2->stop();
    m_timer3->stop();
}

void Form_menu::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(m_toolbar);

    // The boxes of the current table.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(6);
    m_dataCombo1 = new QComboBox(this);
    m_dataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    m_dataCombo1->setEditable(false);
    m_dataCombo1->setMinimumWidth(70);
    m_txtkhao = makeBox(this, "Txtkhao");
    m_txtpassword = makeBox(this, "Txtpassword");
    m_txtpassword->setEchoMode(QLineEdit::Password);
    kit::limitToColumn(m_txtkhao, QStringLiteral("user_lb"), QStringLiteral("khao"));
    m_txtpassword->setMaxLength(kCardPasswordMaxLength);
    m_txtzk = makeBox(this, "Txtzk", QStringLiteral("0"));
    lockDiscountBox(m_txtzk, true);
    m_txttx = makeBox(this, "Txttx", QStringLiteral("0"));
    m_txttx->setToolTip(QStringLiteral("0不提醒  如顾客要求1小时提醒 则数如 1 即可"));
    m_txtyj = makeBox(this, "Txtyj", QStringLiteral("50"));
    m_txtyj->setToolTip(QStringLiteral("客人所付押金,请输入整数。如 5元输入 5即可。"));
    m_txtmony = makeBox(this, "Txtmony", QString(), true);
    m_txtckv = makeBox(this, "TxtCkv_zc", QString(), true);
    m_txthj = makeBox(this, "TxtHj", QString(), true);
    m_text2 = makeBox(this, "Text2", QStringLiteral("system"), true);
    m_text3 = makeBox(this, "Text3", QString(), true);
    m_text3->setMinimumWidth(150);

    boxes->addWidget(kit::label(this, "Label1", QStringLiteral("台位号")), 0, 0);
    boxes->addWidget(m_dataCombo1, 0, 1);
    boxes->addWidget(kit::label(this, "Label2", QStringLiteral("会员卡号")), 0, 2);
    boxes->addWidget(m_txtkhao, 0, 3);
    boxes->addWidget(kit::label(this, "Label3", QStringLiteral("密 码")), 0, 4);
    boxes->addWidget(m_txtpassword, 0, 5);
    boxes->addWidget(kit::label(this, "Label7", QStringLiteral("折扣率")), 0, 6);
    boxes->addWidget(m_txtzk, 0, 7);
    boxes->addWidget(kit::label(this, "Label8", QStringLiteral("提醒时长/分钟")), 0, 8);
    boxes->addWidget(m_txttx, 0, 9);
    boxes->addWidget(kit::label(this, "Label12", QStringLiteral("客户所付押金")), 0, 10);
    boxes->addWidget(m_txtyj, 0, 11);
    boxes->addWidget(kit::label(this, "Label5", QStringLiteral("计时消费金额")), 1, 0);
    boxes->addWidget(m_txtmony, 1, 1);
    boxes->addWidget(kit::label(this, "Label4", QStringLiteral("商品消费金额")), 1, 2);
    boxes->addWidget(m_txtckv, 1, 3);
    boxes->addWidget(kit::label(this, "Label6", QStringLiteral("消费总金额合计:")), 1, 4);
    boxes->addWidget(m_txthj, 1, 5);
    boxes->addWidget(m_text2, 1, 7);
    boxes->addWidget(m_text3, 1, 8, 1, 2);
    outer->addLayout(boxes);

    // Hidden boxes: the current table's board row, the lamp command value, a spare box.
    m_txths = makeBox(this, "TxtHs", QStringLiteral("1"));
    m_txths->hide();
    m_txtlx = makeBox(this, "TxtLx");
    m_txtlx->hide();
    m_text1 = makeBox(this, "Text1");
    m_text1->hide();
    m_image2 = kit::label(this, "Image2", QString());
    m_image2->hide();

    // The transfer panel, shown by the transfer command.
    m_fzt = new TransferPanelView(this);
    outer->addWidget(m_fzt);

    // The board, grid and list side by side, on the picture panel that "Showtp" hides to show
    // the background picture in its place.
    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* pl = new QVBoxLayout(m_picture1);
    pl->setContentsMargins(0, 0, 0, 0);
    m_boardView = new BoardView(m_board, m_picture1);
    pl->addWidget(m_boardView);
    outer->addWidget(m_picture1, 1);

    m_image1 = kit::label(this, "Image1", QString());
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->hide();
    outer->addWidget(m_image1, 1);

    connect(m_boardView, &BoardView::tableClicked, this, &Form_menu::setCurrentTable);
    connect(m_dataCombo1, &QComboBox::activated, this,
            [this] { setCurrentTable(int(leadingNumber(m_dataCombo1->currentText()))); });
}

void Form_menu::load()
{
    // Steps up to the board skip their errors: a failing step leaves its part as it was.
    m_boardView->loadPictures();

    // The lamp port (when lamp control is on) and the card reader port are opened here by the
    // device links.
    m_lamp = new LampController(this);
    connect(m_lamp, &LampController::failed, this, [](const Outcome& o) { showOutcome(o); });
    m_lamp->OpenLampPort();
    m_cardReader = new CardReader(this);
    m_cardReader->open();
    connect(m_cardReader, &CardReader::textReceived, this, [this](const QString& text) {
        m_txtkhao->setText(CardReader::appendToCard(m_txtkhao->text(), text, params().cardNoLen));
    });

    ClsAppname app;
    app.GetAppInfo();
    QString caption = app.strAppname;
    setWindowTitle(caption);

    user_set();
    m_boardView->reloadGrid();
    m_text2->setText(session().czyName);

    wireCommands();
    usersubGridStar();
    // The first table is current from the start, with its own card and deposit: a settle
    // pressed at once must not charge a member's bill without its card.
    if (m_dataCombo1->count() > 0)
        setCurrentTable(int(leadingNumber(m_dataCombo1->itemText(0))));

    // Rights: an older file without the operator's discount gets it now, and the rights are
    // applied from the next load on.
    if (ensureOperatorDiscountColumn())
        return;
    // Rights that cannot be read end the load here too: the caption goes without the path.
    if (!readRights())
        return;
    setWindowTitle(caption + QStringLiteral("   ") + session().dbPath);
}

bool Form_menu::readRights()
{
    const OperatorRights rights = readOperatorRights(session().czyName);
    if (rights.error.isValid()) {
        ShowDbError(rights.error);
        return false;
    }
    if (!rights.found) {
        lockDiscountBox(m_txtzk, true);
        return false;
    }
    lockDiscountBox(m_txtzk, rights.zk.isNull() || !(rights.zk.toDouble() > 0));
    for (const auto& [field, letters] : rights.fields)
        if (!letters.isNull())
            m_menus->grant(field, letters.toString());
    return true;
}

QStringList Form_menu::entriesForRights(const QString& field, const QString& letters)
{
    return DeskMenus::entriesForRights(field, letters);
}

QStringList Form_menu::gatedEntries() { return DeskMenus::gatedEntries(); }

QSet<QString> Form_menu::grantedEntries() const { return m_menus->granted(); }

QAction* Form_menu::action(const QString& name) const { return m_menus->action(name); }

void Form_menu::setCommand(const QString& name, std::function<void()> handler)
{
    m_menus->setCommand(name, std::move(handler));
}

bool Form_menu::hasCommand(const QString& name) const { return m_menus->hasCommand(name); }

void Form_menu::runCommand(const QString& name) { m_menus->run(name); }

bool Form_menu::printOn() const { return m_menus->printOn(); }

QFrame* Form_menu::FZt() const { return m_fzt; }

QTableView* Form_menu::FlGrid() const { return m_boardView->grid(); }

QTreeWidget* Form_menu::ListView1() const { return m_boardView->list(); }

QPixmap Form_menu::boardPicture(int index) const { return m_boardView->picture(index); }

int Form_menu::boardPictureCount() const { return m_boardView->pictureCount(); }

void Form_menu::user_set()
{
    m_dataCombo1->clear();
    QList<int> tables;
    for (const HallTableMark& t : readHallTables()) {
        m_dataCombo1->addItem(QString::number(t.zhao));
        tables << t.zhao;
    }
    m_dataCombo1->setCurrentIndex(m_dataCombo1->count() > 0 ? 0 : -1);
    m_boardView->reloadList(tables);
}

void Form_menu::usersubGridStar()
{
    m_reminderPending = false;
    const QSqlError error =
        m_board.fullRefresh(Clock::now(), [this](int row, int zhao, const QString&) {
            return onReminderDue(row, zhao);
        });
    if (error.isValid())
        ShowDbError(error);
    else
        m_boardView->refreshList();
}

void Form_menu::RefreshBoardRow(int row)
{
    const QSqlError error =
        m_board.refreshRow(row, int(leadingNumber(m_dataCombo1->currentText())), m_txttx->text(),
                           params().clearOnSettle, Clock::now());
    if (error.isValid())
        ShowDbError(error);
    else
        m_boardView->refreshList();
}

bool Form_menu::onReminderDue(int /*row*/, int zhao)
{
    // A question still open when the timer fires again is not asked a second time; nothing is
    // asked behind the cashier's back (the front desk hidden, in the back, or the login over it).
    if (!params().remindSettle || m_reminderOpen)
        return false;
    if (!inFront()) {
        // A refresh started by a dialog runs before the desk is active again: the question
        // comes as soon as it is.
        m_reminderPending = true;
        return false;
    }

    struct Boxes {
        int index;
        QString row, card, password, discount, deposit;
    } before{m_dataCombo1->currentIndex(), m_txths->text(), m_txtkhao->text(),
             m_txtpassword->text(),        m_txtzk->text(), m_txtyj->text()};

    setCurrentTable(zhao);
    for (int i = 0; i < 4; ++i)
        if (beeper)
            beeper();
    QPointer<Form_menu> self(this);
    m_reminderOpen = true;
    const bool yes = Messages::question(QString::number(zhao) + QStringLiteral("台位是否结帐"),
                                        appTitle(), MsgIcon::Exclamation);
    if (!self)
        return true;
    m_reminderOpen = false;
    if (yes) {
        runCommand(QStringLiteral("jz"));
    } else {
        // The table the operator was working on stays the current one.
        m_dataCombo1->setCurrentIndex(before.index);
        m_txths->setText(before.row);
        m_txtkhao->setText(before.card);
        m_txtpassword->setText(before.password);
        m_txtzk->setText(before.discount);
        m_txtyj->setText(before.deposit);
    }
    return true;
}

QString Form_menu::currentTable() const { return m_dataCombo1->currentText(); }

void Form_menu::setCurrentTable(int zhao)
{
    m_dataCombo1->setCurrentIndex(m_dataCombo1->findText(QString::number(zhao)));
    m_txths->setText(QString::number(m_board.rowOfTable(zhao)));
    QSqlError error;
    const std::optional<OpenBill> bill = readOpenBill(zhao, &error);
    m_txtkhao->setText(bill ? bill->khao : QString());
    m_txtpassword->clear();
    m_txtzk->setText(QStringLiteral("0"));
    if (error.isValid())
        return;
    // The deposit is the table's own too: a settle prints it and the change owed from it.
    if (!bill) {
        m_txtyj->setText(QString::number(params().memberDeposit));
        return;
    }
    if (const std::optional<double> deposit = readTableDeposit(zhao))
        m_txtyj->setText(vbCStr(*deposit));
}

QString Form_menu::textMatrix(int row, int col) const
{
    if (row == 0)
        return BoardView::header(col);
    return m_board.text(row, col);
}

void Form_menu::setTextMatrix(int row, int col, const QString& text)
{
    m_board.setText(row, col, text);
}

void Form_menu::onTimer2() { m_text3->setText(toDbDateTime(Clock::now())); }

void Form_menu::onTimer3() { usersubGridStar(); }

void Form_menu::setTimersActive(bool active)
{
    if (active == m_timersActive)
        return;
    m_timersActive = active;
    // Switching a running timer on again must not restart its count.
    for (QTimer* t : {m_timer2, m_timer3}) {
        if (active && !t->isActive())
            t->start();
        else if (!active)
            t->stop();
    }
    if (active && m_reminderPending) {
        m_reminderPending = false;
        // Asked from the event loop, not from inside the activation that got us here.
        QTimer::singleShot(0, this, [this] { usersubGridStar(); });
    }
}

void Form_menu::lockDesk()
{
    const bool wasLocked = m_locked;
    Formstop* lock = Formstop::lock();
    m_locked = true;
    setTimersActive(false);
    if (wasLocked)
        return;
    connect(lock, &QObject::destroyed, this, [this] {
        m_locked = false;
        setTimersActive(true);
        updateActivation();
    });
}

void Form_menu::updateActivation()
{
    // The lock screen holds the timers until it is unlocked.
    if (m_locked)
        return;
    QWidget* active = QApplication::activeWindow();
    // Another program has the focus, or a window is closing, or the login that shows this front
    // desk is still on its way out: nothing changes.
    if (!active || !active->isVisible() || qobject_cast<frm_syskey*>(active))
        return;
    bool mine = false;
    if (WindowHost::exists() && active == WindowHost::instance()->frameWidget()) {
        QMdiArea* area = WindowHost::instance()->mdiArea();
        mine = area->currentSubWindow() && area->currentSubWindow() == parentWidget();
    }
    setTimersActive(mine);
}

bool Form_menu::inFront() const
{
    if (!isVisible() || !m_timersActive)
        return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frm_syskey*>(w) && w->isVisible())
            return false;
    return true;
}

void Form_menu::togglePicture()
{
    if (m_picture1->isHidden()) {
        m_picture1->show();
        m_image1->clear();
        m_image1->hide();
        return;
    }
    m_picture1->hide();
    const QPixmap pm = backgroundPicture();
    const QSize area(width(), qMax(0, height() - twipsY(this, 1000)));
    m_image1->setPixmap(
        pm.isNull() ? pm : pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_image1->show();
}

void Form_menu::openHelp() { showHelp(); }

void Form_menu::closeEvent(QCloseEvent* e)
{
    if (m_leaving || !WindowHost::exists() || WindowHost::instance()->closingWindows) {
        e->accept();
        return;
    }
    // The frame asks; on Yes it closes every window, this one included, and ends the program.
    QPointer<Form_menu> self(this);
    m_leaving = true;
    const bool ended = WindowHost::instance()->frameWidget()->close();
    if (!self)
        return;
    m_leaving = ended;
    if (ended)
        e->accept();
    else
        e->ignore();
}

void Form_menu::relogin()
{
    frm_syskey::showLogin();
    // Every window of the previous operator closes with the front desk.
    if (WindowHost::exists())
        WindowHost::instance()->closeSubWindowsExcept(nullptr);
    else
        close();
}

void Form_menu::exitSystem()
{
    if (WindowHost::exists())
        WindowHost::instance()->closeFrame();
}

Form_menu* Form_menu::showFrontDesk()
{
    WindowHost* frame = WindowHost::instance();
    auto* desk = new Form_menu;
    QWidget* shown = frame->showSubWindow(desk);
    auto* result = qobject_cast<Form_menu*>(shown);
    if (result && result->parentWidget())
        result->parentWidget()->showMaximized();
    if (result) {
        // The timers run from the start; the login that shows the front desk is closing.
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, result,
                [result] { result->updateActivation(); });
    }
    return result;
}

Form_menu* Form_menu::instance()
{
    if (!WindowHost::exists())
        return nullptr;
    return qobject_cast<Form_menu*>(
        WindowHost::instance()->findSubWindow(QStringLiteral("Form_menu")));
}

void Form_menu::install()
{
    showFrontDeskHook() = [] { Form_menu::showFrontDesk(); };
}

} // namespace velk
