/*
 * Runs the login dialog. The constructor builds the controls, then load() shows the splash,
 * centres the dialog on the primary screen and fills the shift and operator lists. After 1.5
 * seconds onTimer1 closes the splash and ends the program if the date format check fails. onOk
 * either takes the login, filling the session and status panels and showing the front desk, or
 * counts a failure. Giving up, Esc, the title bar's close and the third failure all end the
 * program; finish() closes with m_done set, so that closeEvent does not end it too.
 */
#include "foundation/ui/frm_syskey.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/Shell.h"
#include "foundation/Startup.h"
#include "foundation/ui/Frm_active.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velk {

namespace {
const QString kTitle = QStringLiteral("系统登录");
}

frm_syskey::frm_syskey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_syskey"));
    setWindowTitle(kTitle);
    // The dialog deletes itself on close, so the pointer returned by showLogin is not valid after
    // the dialog closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* hint =
        kit::label(this, QStringLiteral("Label5"), QStringLiteral("选择操作员,输入对应的口令"));
    layout->addWidget(hint);

    auto* form = new QFormLayout;
    m_comb = kit::comboBox(this, QStringLiteral("Comb"));
    m_comb->setEditable(false);
    form->addRow(QStringLiteral("操作员姓名:"), m_comb);

    m_text = kit::lineEdit(this, QStringLiteral("text"));
    m_text->setEchoMode(QLineEdit::Password);
    // One "*" for each character typed.
    m_text->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_text->setMaxLength(kPasswordMaxLength);
    form->addRow(QStringLiteral("操作员口令:"), m_text);

    m_cmbbc = kit::comboBox(this, QStringLiteral("Cmbbc"));
    m_cmbbc->setEditable(false);
    form->addRow(QStringLiteral("操作员班次:"), m_cmbbc);

    m_txtdate = kit::lineEdit(this, QStringLiteral("Txtdate"));
    form->addRow(QStringLiteral("业务日期:"), m_txtdate);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    m_ok = kit::button(this, QStringLiteral("Com_key_0"), QStringLiteral("确定(&Y)"));
    // OK is the default button, so Enter logs in; the cancel button never takes the default when
    // it has the focus.
    m_ok->setDefault(true);
    m_cancel = kit::button(this, QStringLiteral("Com_key_1"), QStringLiteral("放弃(&C)"));
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &frm_syskey::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &frm_syskey::onGiveUp);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // There are 1500 ms between load() and onTimer1, which stops the timer first, so it fires only
    // once.
    m_timer1->setInterval(1500);
    connect(m_timer1, &QTimer::timeout, this, &frm_syskey::onTimer1);

    resize(360, 220);
    load();
}

frm_syskey* frm_syskey::showLogin()
{
    auto* w = new frm_syskey;
    w->show();
    w->activateWindow();
    w->m_text->setFocus();
    // The splash stays above every window until its timer closes it.
    if (Frm_active* splash = Frm_active::current(); splash && splash->isVisible())
        splash->raise();
    return w;
}

void frm_syskey::load()
{
    Frm_active::showSplash();

    // Without a primary screen the dialog stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }

    m_mm = readLoginMm();

    m_shifts = readLoginShifts();
    for (const LoginShift& s : m_shifts)
        m_cmbbc->addItem(s.name);
    // A list fills its text with the first item by itself; only a matching shift is chosen.
    m_cmbbc->setCurrentIndex(preselectShift(m_shifts, Clock::time()));

    m_operators = readLoginOperators();
    for (const LoginOperator& o : m_operators)
        m_comb->addItem(o.name);
    // With no operators nothing is chosen; onOk then finds no match for the empty name and counts
    // a wrong password.
    m_comb->setCurrentIndex(m_operators.isEmpty() ? -1 : 0);

    m_failures = 0;
    // Override cursors are stacked, so every one pushed earlier is popped to bring back the normal
    // cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_txtdate->setText(Clock::today().toString(shortDatePattern()));
    m_timer1->start();
}

void frm_syskey::onTimer1()
{
    m_timer1->stop();
    Frm_active::closeSplash();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // finish() marks the dialog done before endProgram, so that its close does not end the program
    // a second time.
    if (!CheckDateFormat()) {
        finish();
        endProgram();
    }
}

void frm_syskey::onOk()
{
    const QString chosen = m_comb->currentText().trimmed();
    const LoginOperator* match = nullptr;
    // The chosen name is trimmed and matched exactly; the first operator with that name wins.
    for (const LoginOperator& o : m_operators) {
        if (o.name == chosen) {
            match = &o;
            break;
        }
    }

    // An operator that is no longer in the table counts as a wrong password.
    if (match && loginPasswordMatches(m_text->text(), match->password)) {
        // The date is parsed only after the password matches, so a bad date costs no try.
        const std::optional<QDate> date = parseBusinessDate(m_txtdate->text());
        if (!date) {
            Messages::critical(QStringLiteral("业务日期格式错误"), kTitle);
            m_txtdate->setFocus();
            m_txtdate->selectAll();
            return;
        }
        Session& s = session();
        s.czyAdmin = match->admin;
        s.bcName = m_cmbbc->currentText().trimmed();
        WindowHost* frame = WindowHost::instance();
        // Panel 4 shows the operator and panel 5 the shift.
        frame->setPanelText(4, QStringLiteral("操作员:") + chosen);
        frame->setPanelText(5, QStringLiteral("班次:") + s.bcName);
        s.czyName = chosen;
        s.yyDate = *date;
        // The list of operators and their passwords is dropped once the login is taken.
        m_operators.clear();
        showFrontDesk();
        finish();
        return;
    }

    // A password that cannot be checked for want of the library is not a wrong one.
    QString why;
    // Only a hashed stored password needs the library; in that case the message returns without
    // counting a failure.
    if (match && isPasswordHash(match->password) && !passwordHashingReady(&why)) {
        Messages::critical(why, kTitle);
        return;
    }
    // m_failures counts earlier failures: at 0 and 1 a retry is offered, so the third wrong entry
    // ends the program.
    if (m_failures >= 2) {
        Messages::critical(QStringLiteral("对不起，您无权进入本系统！"), kTitle);
        finish();
        endProgram();
        return;
    }
    Messages::critical(QStringLiteral("操作员口令不合法！"), kTitle);
    ++m_failures;
    m_text->clear();
    m_text->setFocus();
}

void frm_syskey::onGiveUp()
{
    finish();
    endProgram();
}

// Esc reaches reject, which here gives up and ends the program instead of only hiding the dialog.
void frm_syskey::reject() { onGiveUp(); }

void frm_syskey::finish()
{
    // m_done is set before close() so that closeEvent treats this close as the dialog's own.
    m_done = true;
    m_timer1->stop();
    // Its timer goes with the window; a splash still shown (a quick re-login) goes too.
    Frm_active::closeSplash();
    close();
}

void frm_syskey::closeEvent(QCloseEvent* e)
{
    // Closing the window from its title bar gives up, as the button does.
    if (!m_done) {
        // The flag is set first, so any later close event takes the other branch.
        m_done = true;
        m_timer1->stop();
        e->accept();
        endProgram();
        return;
    }
    e->accept();
}

} // namespace velk
