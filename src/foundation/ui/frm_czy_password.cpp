/*
 * Lets the logged-in operator change his password. The stored value is read once at construction.
 * checkOldPassword compares the old entry against it each time the new-password box takes the
 * focus by the operator's move, and again in onConfirm before the two new entries are compared and
 * stored. A third failure, a successful store or cancel all close the window through closeWindow.
 * closeWindow sets m_closed, so later focus changes and clicks do nothing.
 */
#include "foundation/ui/frm_czy_password.h"

#include "foundation/DbError.h"
#include "foundation/Messages.h"
#include "foundation/Operators.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/ui/SubWindow.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowKit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velk {

namespace {
const QString kCaption = QStringLiteral("操作员口令变更");
const QString kTitle = QStringLiteral("口令变更");
// The one password length of login and password change.
constexpr int kPasswordLength = 9;
} // namespace

frm_czy_password* frm_czy_password::open()
{
    return openSubWindow<frm_czy_password>(QStringLiteral("frm_czy_password"), true);
}

frm_czy_password::frm_czy_password(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_czy_password"));
    setWindowTitle(kCaption);
    // The visit object becomes a child of the window and logs this opening under the caption; no
    // pointer to it needs to be kept.
    new OperatorLogVisit(this, kCaption);

    m_old = kit::passwordEdit(this, QStringLiteral("txtOld"), kPasswordLength);
    m_new = kit::passwordEdit(this, QStringLiteral("txtNew"), kPasswordLength);
    m_confirm = kit::passwordEdit(this, QStringLiteral("txtConfirm"), kPasswordLength);
    // The window watches the focus events of all three boxes, to select their text and to run the
    // old-password check.
    for (QLineEdit* e : {m_old, m_new, m_confirm})
        e->installEventFilter(this);
    m_ok = kit::button(this, QStringLiteral("cmdOK"), QStringLiteral("变更口令确认(&Y)"));
    m_cancel = kit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("变更口令取消(&N)"));

    auto* frame = new QGroupBox(QStringLiteral("设置口令"), this);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("原 口 令:"), m_old);
    form->addRow(QStringLiteral("新 口 令:"), m_new);
    form->addRow(QStringLiteral("验证口令:"), m_confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Any edit re-enables OK, which starts disabled and is disabled again after a mismatch of the
    // new entries.
    for (QLineEdit* e : {m_old, m_new, m_confirm})
        connect(e, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(true); });
    connect(m_old, &QLineEdit::returnPressed, this, [this] { m_new->setFocus(); });
    connect(m_new, &QLineEdit::returnPressed, this, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] {
        m_ok->setEnabled(true);
        m_ok->setFocus();
    });
    connect(m_ok, &QPushButton::clicked, this, &frm_czy_password::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &frm_czy_password::onCancel);

    m_stored = storedPassword(session().czyName);
    // OK stays disabled until a box is edited or Enter is pressed in the confirmation box.
    m_ok->setEnabled(false);
}

bool frm_czy_password::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // selectAll is queued to run after the focus event has been handled, so the whole text
        // ends up selected when the box is entered.
        if (edit)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        // The window coming back to the front (from a message box or another program) is no
        // move into the box and must not count as another try.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Each move into the new box, whether by Tab, a click or Enter in the old box, runs one
        // check; a failure sends the focus back to the old box.
        if (edit == m_new && !m_closed && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            checkOldPassword();
    }
    return QWidget::eventFilter(watched, event);
}

bool frm_czy_password::checkOldPassword()
{
    // Without the hashing library no new password can be stored, and a stored hash cannot be
    // checked: that is no wrong password, and counts as none.
    QString why;
    if (!passwordHashingReady(&why)) {
        Messages::critical(why, kTitle);
        return false;
    }
    // The entry is compared with m_stored, the value read when the window was built.
    if (oldPasswordMatches(m_old->text(), m_stored))
        return true;
    ++m_failures;
    // Failures count over the whole opening: the first and second show a retry message and return
    // to the old box, and the third closes the window.
    if (m_failures >= 3) {
        Messages::critical(
            QStringLiteral("对不起,您无权变更操作员'%1'的口令!").arg(session().czyName.trimmed()),
            kTitle);
        closeWindow();
        return false;
    }
    Messages::critical(QStringLiteral("输入原口令不正确,请重新输入!"), kTitle);
    // Moving back lets the next move into the new box check again.
    m_old->setFocus();
    return false;
}

void frm_czy_password::onConfirm()
{
    if (m_closed)
        return;
    // The old password is checked here too: the focus need never have passed the new box.
    if (!checkOldPassword())
        return;
    // Surrounding blanks are ignored in this comparison, but the confirmation text is stored as
    // typed.
    if (m_new->text().trimmed() != m_confirm->text().trimmed()) {
        Messages::critical(QStringLiteral("新口令两次不一致,请重新输入!"), kTitle);
        // OK stays off until one of the boxes is edited again.
        m_ok->setEnabled(false);
        m_new->setFocus();
        return;
    }
    QSqlError error;
    // On a database error the window stays open with its entries, so the operator can confirm
    // again.
    if (!storePassword(session().czyName, m_confirm->text(), &error)) {
        ShowDbError(error);
        return;
    }
    Messages::info(QStringLiteral("变更口令成功，按任意键返回！"), kTitle);
    closeWindow();
}

void frm_czy_password::onCancel() { closeWindow(); }

void frm_czy_password::closeWindow()
{
    // m_closed is set before closing, so focus events raised while the window goes run no further
    // check.
    m_closed = true;
    closeOwnWindow(this);
}

} // namespace velk
