/*
 * Keeps one lock window over the whole program until the unlock code is typed and the button
 * pressed. lock() builds or re-raises the single instance held in a file-level guarded pointer. It
 * records the screen, frame and focused widget, hides the work area and starts the 250 ms cover
 * timer that calls keepCovering. Timer1 holds focus and keeps the countdown label at "5"; Enter
 * switches to Timer2, which counts down once a second and checks Text1. unlock sets m_unlocking,
 * which every show, hide, state and close handler checks before putting the lock back, and
 * deletion on close restores the work area, frame and focus.
 */
#include "frontdesk/ui/Formstop.h"

#include "foundation/VbText.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace velk {

namespace {

// The guarded pointer becomes null once the instance is deleted on close, so a lock() after an
// unlock builds a fresh window.
QPointer<Formstop>& current()
{
    static QPointer<Formstop> f;
    return f;
}

// onTimer2 appends this after the count, and leadingNumber reads the count back from the start of
// the label text.
const QString kSeconds = QStringLiteral("  Seconds time to write a password.");

} // namespace

QString Formstop::unlockCode() { return QStringLiteral("8"); }

Formstop* Formstop::instance() { return current(); }

Formstop* Formstop::lock()
{
    // A second lock() while one is up only puts the existing window back on top; no second lock is
    // created.
    if (Formstop* f = current()) {
        f->keepCovering();
        return f;
    }
    auto* f = new Formstop;
    // Deletion on close is what runs the destructor that gives back the work area, the frame and
    // the focus.
    f->setAttribute(Qt::WA_DeleteOnClose);
    current() = f;
    // The whole screen the frame is on, panels and task bars included.
    QWidget* frame = WindowHost::exists() ? WindowHost::instance()->frameWidget() : nullptr;
    // Falls back to the primary screen when there is no frame, it is hidden, or it reports no
    // screen.
    f->m_screen = frame && frame->isVisible() && frame->screen() ? frame->screen()
                                                                 : QGuiApplication::primaryScreen();
    f->m_frame = frame;
    // Taken before the lock grabs focus, so that the destructor can hand it back.
    f->m_focusBefore = QApplication::focusWidget();
    f->hideWorkArea();
    f->keepCovering();
    f->m_cover->start();
    return f;
}

Formstop::Formstop(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formstop"));
    setWindowTitle(QStringLiteral("System Control"));
    // A window the window manager does not handle: none of its keys or buttons moves, minimizes
    // or lowers it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);

    m_picture = backgroundPicture();

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 18, 24, 18);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);

    auto* title = kit::label(panel, "Label3", QStringLiteral("System Control"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    auto* hint = kit::label(panel, "Label5", QStringLiteral("离开前请锁定；解锁请按 ENTER"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    hint->setAlignment(Qt::AlignCenter);
    auto* label4 = kit::label(panel, "Label4", QStringLiteral("按 ENTER 键入密码："));
    m_label2 = kit::label(panel, "Label2", QStringLiteral("5"));
    auto* label1 = kit::label(panel, "Label1", QStringLiteral("退出口令:"));
    m_text1 = kit::passwordEdit(panel, QStringLiteral("Text1"));
    m_text1->setEnabled(false);
    m_command1 = kit::button(panel, QStringLiteral("Command1"), QStringLiteral("解除锁定"));
    m_command1->setEnabled(false);
    // Enter on the focused button presses it; anywhere else Enter starts the countdown
    // (keyPressEvent), never a default button.
    m_command1->setAutoDefault(true);

    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(hint, 1, 0, 1, 3);
    grid->addWidget(label4, 2, 0, 1, 3);
    grid->addWidget(m_label2, 3, 0, 1, 3);
    grid->addWidget(label1, 4, 0);
    grid->addWidget(m_text1, 4, 1);
    grid->addWidget(m_command1, 4, 2);
    panel->setFixedSize(panel->sizeHint().expandedTo(QSize(360, 0)));

    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(panel, 0, Qt::AlignCenter);
    outer->addStretch();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 10 ms while waiting for Enter, so the countdown label snaps back to "5" between
    // attempts.
    m_timer1->setInterval(10);
    connect(m_timer1, &QTimer::timeout, this, &Formstop::onTimer1);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &Formstop::onTimer2);
    connect(m_command1, &QPushButton::clicked, this, &Formstop::unlock);
    // Timer1 runs from construction; the cover timer starts only in lock().
    m_timer1->start();

    m_cover = new QTimer(this);
    m_cover->setObjectName(QStringLiteral("coverTimer"));
    m_cover->setInterval(250);
    connect(m_cover, &QTimer::timeout, this, [this] {
        // Taken off the screen behind the program's back (unmapped by another program), it is
        // put on again; one tick of grace lets a window just shown get on screen first.
        const bool off = isVisible() && windowHandle() && !windowHandle()->isExposed();
        // Example: the first tick that finds the window unexposed only sets m_offScreen; if the
        // next tick, 250 ms later, still finds it unexposed, it is hidden and shown again.
        if (off && m_offScreen) {
            hide();
            show();
        }
        m_offScreen = off;
        keepCovering();
    });
}

Formstop::~Formstop()
{
    // Grabs go first so that the restored widgets can take keyboard and mouse input.
    releaseInput();
    // The program comes back as it was, with the cashier's box in focus.
    if (m_hiddenArea)
        m_hiddenArea->show();
    if (m_frame && m_frame->isMinimized())
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
    if (m_focusBefore && m_focusBefore->isVisible()) {
        m_focusBefore->activateWindow();
        m_focusBefore->setFocus();
    }
}

void Formstop::hideWorkArea()
{
    if (!WindowHost::exists())
        return;
    QWidget* area = WindowHost::instance()->mdiArea();
    if (area && area->isVisible()) {
        m_hiddenArea = area;
        area->hide();
    }
}

void Formstop::keepCovering()
{
    // Once unlocking, the closing window must not be put back by its own hide and state events.
    if (m_unlocking)
        return;
    QScreen* s = m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
    if (s && geometry() != s->geometry())
        setGeometry(s->geometry());
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    if (!isActiveWindow())
        activateWindow();
    // Keys and clicks go nowhere else, the window manager's own included; a grab refused now
    // (the window not yet on screen, another program holding one) is asked for again next time.
    if (QWindow* w = windowHandle()) {
        w->setKeyboardGrabEnabled(true);
        w->setMouseGrabEnabled(true);
    }
}

void Formstop::releaseInput()
{
    if (QWindow* w = windowHandle()) {
        w->setKeyboardGrabEnabled(false);
        w->setMouseGrabEnabled(false);
    }
}

void Formstop::onTimer1()
{
    // Keeps the focus without taking it again and again from itself.
    if (!isActiveWindow())
        activateWindow();
    // While Text1 is disabled the dialog keeps focus itself, so its keyPressEvent receives Enter.
    if (focusWidget() != this && !m_text1->isEnabled())
        setFocus();
    m_label2->setText(QStringLiteral("5"));
}

void Formstop::onEnter()
{
    // Enter while counting changes nothing (a running timer is not started over).
    if (m_timer2->isActive())
        return;
    m_timer1->stop();
    // Enabling Text1 also keeps onTimer1 from pulling focus away from it.
    m_timer2->start();
    m_text1->setEnabled(true);
}

void Formstop::onTimer2()
{
    // Example: "5" becomes "4  Seconds time to write a password." after the first second, and five
    // ticks bring it to 0.
    m_label2->setText(QString::number(qint64(leadingNumber(m_label2->text())) - 1) + kSeconds);
    m_text1->setFocus();
    // On a match the label returns to "5", so the zero check below does not fire; Timer1 stays
    // stopped so the button keeps focus.
    if (m_text1->text() == unlockCode()) {
        m_timer2->stop();
        m_timer1->stop();
        m_label2->setText(QStringLiteral("5"));
        m_text1->setEnabled(false);
        m_command1->setEnabled(true);
        m_command1->setFocus();
    }
    // Time ran out: Text1 is cleared and disabled and Timer1 resumes, back to waiting for Enter.
    if (leadingNumber(m_label2->text()) == 0) {
        m_timer1->start();
        m_timer2->stop();
        m_text1->clear();
        m_text1->setEnabled(false);
        m_command1->setEnabled(false);
    }
}

void Formstop::unlock()
{
    // Order matters: m_unlocking is set and grabs released before accept and close, so closeEvent
    // lets the close through and no handler re-covers.
    m_timer1->stop();
    m_timer2->stop();
    m_cover->stop();
    m_unlocking = true;
    releaseInput();
    emit unlocked();
    accept();
    close();
}

// Esc or any other reject path leaves the lock up.
void Formstop::reject() {}

void Formstop::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the button only when it is both focused and enabled; otherwise it goes to
        // onEnter, which during a countdown returns at once.
        if (m_command1->hasFocus() && m_command1->isEnabled())
            m_command1->click();
        else
            onEnter();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Formstop::closeEvent(QCloseEvent* event)
{
    // Any close before unlock, from the window manager or a key, is refused.
    if (!m_unlocking)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Formstop::focusOutEvent(QFocusEvent* event)
{
    QDialog::focusOutEvent(event);
    // Only while waiting for Enter; the re-activation is deferred until the current focus change
    // has finished.
    if (!m_text1->isEnabled() && !m_command1->isEnabled() && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                activateWindow();
        });
}

void Formstop::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grabs need the window on screen.
    QTimer::singleShot(0, this, &Formstop::keepCovering);
}

void Formstop::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A hide while locked is answered by covering again on the next event loop pass.
    if (!m_unlocking)
        QTimer::singleShot(0, this, &Formstop::keepCovering);
}

void Formstop::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (m_unlocking)
        return;
    // Minimizing the lock or another window becoming active both queue a re-cover.
    if ((event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) ||
        (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        QTimer::singleShot(0, this, &Formstop::keepCovering);
}

void Formstop::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (m_picture.isNull()) {
        // Without a background picture the screen is a solid fill.
        p.fillRect(rect(), QColor(0x1f, 0x3a, 0x5f));
    } else {
        // Covers the screen at the picture's own proportions (the ball stays round), cut evenly
        // at the sides that overflow.
        const QSize shown = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // Example: an 800x600 picture on a 1920x1080 window scales to 1920x1440, so the target
        // starts at y = -180 and 180 px are cut top and bottom.
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                           shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, m_picture);
    }
    // The base paint runs after the background so the panel and its widgets draw over it.
    QDialog::paintEvent(event);
}

} // namespace velk
