#include "printing/ui/ReportPreview.h"

#include "foundation/ui/SubWindow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace velk {

void setUpPreviewDialog(QPrintPreviewDialog* dialog)
{
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        for (QAction* a : bar->actions())
            if (a->text() == print)
                a->setObjectName(QStringLiteral("print"));
    }
    // At page width, which is readable; the whole page in the window is not.
    if (auto* fitWidth = dialog->findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
        preview->fitToWidth();
}

void fitPreviewToScreen(QWidget* window, QPrintPreviewDialog* dialog)
{
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // Room for the title bar and borders the window manager adds.
    const QRect free = s->availableGeometry().adjusted(8, 32, -8, -8);
    // Wide enough for the whole toolbar (else the print button hides in its overflow), and as
    // tall as the screen allows, for the page is read at its width.
    int width = 800;
    if (auto* bar = dialog->findChild<QToolBar*>())
        width = std::max(width, bar->sizeHint().width() + 24);
    const QSize size = QSize(width, free.height()).boundedTo(free.size());
    window->resize(size);
    window->move(free.x() + (free.width() - size.width()) / 2, free.y());
    if (size.width() < width)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void fitPreviewToScreen(QPrintPreviewDialog* dialog) { fitPreviewToScreen(dialog, dialog); }

ReportPreview::ReportPreview(const QString& name, const QString& caption, const BandReport& report)
    : m_report(report), m_printer(makeSystemPrinter())
{
    setObjectName(name);
    setWindowTitle(caption);
    m_dialog = new QPrintPreviewDialog(m_printer.get(), this);
    m_dialog->setWindowFlags(Qt::Widget); // inside this window, not a window of its own
    m_dialog->setObjectName(QStringLiteral("QPrintPreviewDialog"));
    connect(m_dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        QPainter painter(p);
        if (painter.isActive())
            paintBandReport(m_report, *p, painter);
    });
    // Printed (the dialog accepts) or Esc: the preview has done its work.
    connect(m_dialog, &QDialog::finished, this, &ReportPreview::closeWindow, Qt::QueuedConnection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dialog);
    setUpPreviewDialog(m_dialog);
}

ReportPreview::~ReportPreview()
{
    // The dialog paints on the printer until it goes.
    delete m_dialog;
}

void ReportPreview::setReport(const QString& caption, const BandReport& report)
{
    m_report = report;
    setWindowTitle(caption);
    if (auto* preview = m_dialog->findChild<QPrintPreviewWidget*>())
        preview->updatePreview();
}

void ReportPreview::closeWindow()
{
    if (auto* sw = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sw->close();
    else
        close();
}

ReportPreview* ReportPreview::open(const QString& name, const QString& caption,
                                   const BandReport& report)
{
    WindowHost* frame = WindowHost::instance();
    if (!frame) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<ReportPreview*>(w);
                open && open->objectName() == name && open->isVisible()) {
                open->setReport(caption, report);
                open->raise();
                open->activateWindow();
                return open;
            }
        auto* w = new ReportPreview(name, caption, report);
        w->setAttribute(Qt::WA_DeleteOnClose);
        fitPreviewToScreen(w, w->m_dialog);
        w->show();
        return w;
    }
    if (auto* open = qobject_cast<ReportPreview*>(frame->findSubWindow(name))) {
        open->setReport(caption, report);
        frame->showSubWindow(open);
        return open;
    }
    auto* w = new ReportPreview(name, caption, report);
    // Sized before it first shows, so that the page is laid out at the width it is read at.
    w->resize(frame->mdiArea()->viewport()->size());
    frame->showSubWindow(w);
    // The whole work area: a report page is read at its width, and the toolbar shows whole.
    if (auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sw->setGeometry(QRect(QPoint(0, 0), frame->mdiArea()->viewport()->size()));
    return w;
}

} // namespace velk
