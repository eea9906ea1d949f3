#include "app/Form_main.h"

#include "foundation/Clock.h"
#include "foundation/Maintenance.h"
#include "foundation/Messages.h"
#include "foundation/Parameters.h"
#include "foundation/Startup.h"
#include "foundation/ui/Frm_active.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace velk {

namespace {
QPointer<Form_main>& theFrame()
{
    static QPointer<Form_main> f;
    return f;
}
} // namespace

Form_main* Form_main::instance()
{
    if (!theFrame())
        theFrame() = new Form_main;
    return theFrame();
}

bool Form_main::exists() { return !theFrame().isNull(); }

void Form_main::registerHost()
{
    WindowHost::setFactory([]() -> WindowHost* { return Form_main::instance(); });
}

Form_main::~Form_main()
{
    if (WindowHost::exists() && WindowHost::instance() == this)
        WindowHost::setCurrent(nullptr);
}

void Form_main::destroyInstance()
{
    if (theFrame()) {
        theFrame()->m_ending = true;
        delete theFrame();
    }
}

Form_main::Form_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_main"));
    WindowHost::setCurrent(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(appTitle());

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // The front desk fills the frame; a small window opened over it keeps its own size.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window closed hands back to the one the cashier came from (a preview to its report),
    // not to the first one opened.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdi->setBackground(QColor(0x2f, 0x4f, 0x4f));
    setCentralWidget(m_mdi);
    // Made now, so that it shows with the frame: a sub-window maximized while the bar is still
    // hidden draws no buttons of its own in it.
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    addCloseKey();

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[5] = {2540, 2540, 2540, 2540, 3422};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(twips(widths[i]));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(m_panels[i], i == 4 ? 1 : 0);
    }

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &Form_main::onTimer1);
    m_timer1->start();

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("clockTimer"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &Form_main::refreshClock);
    m_clock->start();
    refreshClock();

    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Form_main::addCloseKey()
{
    // Ctrl+F4 closes the active sub-window, as cashiers know it; where the platform's close
    // keys have it already, a second binding would make the key ambiguous.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
        return;
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("closeSubWindow"));
    close->setShortcut(ctrlF4);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* sw = m_mdi->activeSubWindow())
            sw->close();
    });
    addAction(close);
}

void Form_main::setVisible(bool visible)
{
    // Fitted once, as it first appears, to the screen it appears on.
    if (visible && !m_fitted)
        fitToScreen(screen());
    QMainWindow::setVisible(visible);
}

void Form_main::fitToScreen(QScreen* s)
{
    if (!s)
        return;
    m_fitted = true;
    const QSize preferred(1280, 800);
    // Room for the title bar and borders the window manager adds around the frame.
    const QSize decoration(16, 40);
    const QRect free = s->availableGeometry();
    const QSize size = preferred.boundedTo(free.size() - decoration);
    // The frame with its decoration in the middle of the free area.
    const QPoint outer(free.x() + (free.width() - size.width() - decoration.width()) / 2,
                       free.y() + (free.height() - size.height() - decoration.height()) / 2);
    setGeometry(
        QRect(outer + QPoint(decoration.width() / 2, decoration.height() - decoration.width() / 2),
              size));
    if (size != preferred)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Form_main::onTimer1()
{
    m_timer1->stop();
    Frm_active::closeSplash();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void Form_main::refreshClock()
{
    const QDateTime now = Clock::now();
    m_panels[0]->setText(now.date().toString(shortDatePattern()));
    m_panels[1]->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

void Form_main::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 5)
        m_panels[panel - 1]->setText(text);
}

QString Form_main::panelText(int panel) const
{
    return panel >= 1 && panel <= 5 ? m_panels[panel - 1]->text() : QString();
}

QWidget* Form_main::findSubWindow(const QString& objectName) const
{
    for (QMdiSubWindow* sw : m_mdi->subWindowList())
        if (sw->widget() && sw->widget()->objectName() == objectName)
            return sw->widget();
    return nullptr;
}

QWidget* Form_main::showSubWindow(QWidget* w)
{
    if (QWidget* open = findSubWindow(w->objectName()); open && open != w) {
        w->deleteLater();
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        open->parentWidget()->show();
        return open;
    }
    QMdiSubWindow* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sw) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        sw = m_mdi->addSubWindow(w);
        sw->setAttribute(Qt::WA_DeleteOnClose);
        // At the size the window asked for (its natural size when it asked for none), within
        // the work area, in its middle.
        const QSize area = m_mdi->viewport()->size();
        QSize size = sw->size();
        if (w->testAttribute(Qt::WA_Resized))
            size = w->size() + (sw->sizeHint() - w->sizeHint());
        if (m_mdi->isVisible())
            size = size.boundedTo(area);
        sw->resize(size);
        sw->move(std::max(0, (area.width() - sw->width()) / 2),
                 std::max(0, (area.height() - sw->height()) / 2));
    }
    sw->show();
    m_mdi->setActiveSubWindow(sw);
    return w;
}

void Form_main::closeSubWindowsExcept(QWidget* keep)
{
    const bool wasClosing = std::exchange(closingWindows, true);
    for (QMdiSubWindow* sw : m_mdi->subWindowList())
        if (sw->widget() != keep)
            sw->close();
    closingWindows = wasClosing;
}

bool Form_main::confirmExit()
{
    // Asked before anything closes: on No everything stays as it was.
    if (!Messages::question(QStringLiteral("是否退出") + appTitle() + QStringLiteral("？")))
        return false;
    m_ending = true;
    closingWindows = true;
    m_mdi->closeAllSubWindows();
    if (params().autoBackup)
        showOutcome(BackupDatabase()); // where it went, or why it failed
    endProgram();
    return true;
}

void Form_main::closeEvent(QCloseEvent* e)
{
    if (m_ending) {
        e->accept();
        return;
    }
    if (confirmExit())
        e->accept();
    else
        e->ignore();
}

} // namespace velk
