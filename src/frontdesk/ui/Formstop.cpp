#include "frontdesk/ui/Formstop.h"

#include "foundation/VbText.h"
#include "foundation/ui/Desktop.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velk {

namespace {

QPointer<Formstop>& current()
{
    static QPointer<Formstop> f;
    return f;
}

const QString kSeconds = QStringLiteral("  Seconds time to write a password.");

} // namespace

QString Formstop::unlockCode() { return QStringLiteral("8"); }

Formstop* Formstop::instance() { return current(); }

Formstop* Formstop::lock()
{
    if (Formstop* f = current()) {
        f->raise();
        f->activateWindow();
        return f;
    }
    auto* f = new Formstop;
    f->setAttribute(Qt::WA_DeleteOnClose);
    current() = f;
    // Over the whole frame, or the whole screen without one.
    QWidget* frame = WindowHost::exists() ? WindowHost::instance()->frameWidget() : nullptr;
    if (frame && frame->isVisible())
        f->setGeometry(frame->geometry());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        f->setGeometry(s->availableGeometry());
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

Formstop::Formstop(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formstop"));
    setWindowTitle(QStringLiteral("System Control"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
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
    m_timer1->setInterval(10);
    connect(m_timer1, &QTimer::timeout, this, &Formstop::onTimer1);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &Formstop::onTimer2);
    connect(m_command1, &QPushButton::clicked, this, &Formstop::unlock);
    m_timer1->start();
}

Formstop::~Formstop() = default;

void Formstop::onTimer1()
{
    // Keeps the focus without taking it again and again from itself.
    if (!isActiveWindow())
        activateWindow();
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
    m_timer2->start();
    m_text1->setEnabled(true);
}

void Formstop::onTimer2()
{
    m_label2->setText(QString::number(qint64(leadingNumber(m_label2->text())) - 1) + kSeconds);
    m_text1->setFocus();
    if (m_text1->text() == unlockCode()) {
        m_timer2->stop();
        m_timer1->stop();
        m_label2->setText(QStringLiteral("5"));
        m_text1->setEnabled(false);
        m_command1->setEnabled(true);
        m_command1->setFocus();
    }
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
    m_timer1->stop();
    m_timer2->stop();
    m_unlocking = true;
    emit unlocked();
    accept();
    close();
}

void Formstop::reject() {}

void Formstop::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
    if (!m_unlocking)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Formstop::focusOutEvent(QFocusEvent* event)
{
    QDialog::focusOutEvent(event);
    if (!m_text1->isEnabled() && !m_command1->isEnabled() && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                activateWindow();
        });
}

void Formstop::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(rect(), QColor(0x1f, 0x3a, 0x5f));
    } else {
        // Covers the screen at the picture's own proportions (the ball stays round), cut evenly
        // at the sides that overflow.
        const QSize shown = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                           shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, m_picture);
    }
    QDialog::paintEvent(event);
}

} // namespace velk
