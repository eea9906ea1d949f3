#include "printing/ui/ReportPreview.h"

#include "foundation/ui/SubWindow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValidator>
#include <memory>
#include <vector>

namespace velk {

namespace {

QAction* toolbarAction(QPrintPreviewDialog* dialog, const char* text)
{
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", text);
    if (auto* bar = dialog->findChild<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == caption)
                return a;
    return nullptr;
}

struct StockedPreview {
    PreviewUse use;
    // Owned here, not by a window: a preview closed goes back to the stock, not away.
    std::unique_ptr<QPrinter> printer;
    QPrintPreviewDialog* dialog = nullptr;
    bool out = false;
    int handedOut = 0;
};

// Kept for the whole run.
std::vector<std::unique_ptr<StockedPreview>>& previewStock()
{
    static auto* stock = new std::vector<std::unique_ptr<StockedPreview>>;
    return *stock;
}

// Holds the embedded previews between uses, so that they stay widgets and not windows.
QWidget* previewShelf()
{
    static QWidget* shelf = new QWidget;
    return shelf;
}

StockedPreview* stocked(QPrintPreviewDialog* dialog)
{
    for (const auto& s : previewStock())
        if (s->dialog == dialog)
            return s.get();
    return nullptr;
}

// The printer as makeSystemPrinter would make it now: the cashier's choices in the last
// preview (page, orientation, copies, pages) do not carry over to the next one.
void resetPrinter(QPrinter& printer)
{
    const std::unique_ptr<QPrinter> fresh = makeSystemPrinter();
    if (fresh->outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fresh->outputFileName());
    } else {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(fresh->printerName());
    }
    printer.setPageLayout(fresh->pageLayout());
    printer.setCopyCount(fresh->copyCount());
    printer.setCollateCopies(fresh->collateCopies());
    printer.setPrintRange(fresh->printRange());
    printer.setFromTo(fresh->fromPage(), fresh->toPage());
    printer.setDuplex(fresh->duplex());
    printer.setColorMode(fresh->colorMode());
}

// The preview gives its page number box a new validator at each drawing and leaves the old ones
// to go with the box: a preview that lasts the run would gather them.
void dropOldValidators(QPrintPreviewDialog* dialog)
{
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        for (QValidator* v : box->findChildren<QValidator*>(Qt::FindDirectChildrenOnly))
            if (v != box->validator())
                delete v;
}

void resetView(QPrintPreviewDialog* dialog, const QPrinter& printer)
{
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    if (QAction* a = toolbarAction(dialog, portrait ? "Portrait" : "Landscape"))
        a->setChecked(true);
    if (auto* single = dialog->findChild<QAction*>(QStringLiteral("singleModeAction")))
        single->trigger();
    setUpPreviewDialog(dialog);
}

} // namespace

QPrintPreviewDialog* takePreviewDialog(PreviewUse use)
{
    for (const auto& s : previewStock())
        if (s->use == use && !s->out) {
            s->out = true;
            ++s->handedOut;
            resetPrinter(*s->printer);
            resetView(s->dialog, *s->printer);
            return s->dialog;
        }
    auto s = std::make_unique<StockedPreview>();
    s->use = use;
    s->printer = makeSystemPrinter();
    s->dialog = new QPrintPreviewDialog(s->printer.get(),
                                        use == PreviewUse::Embedded ? previewShelf() : nullptr);
    s->dialog->setObjectName(QStringLiteral("QPrintPreviewDialog"));
    if (use == PreviewUse::Embedded)
        s->dialog->setWindowFlags(Qt::Widget); // inside a window, not a window of its own
    setUpPreviewDialog(s->dialog);
    s->out = true;
    s->handedOut = 1;
    previewStock().push_back(std::move(s));
    return previewStock().back()->dialog;
}

void refreshPreview(QPrintPreviewDialog* dialog)
{
    const StockedPreview* s = stocked(dialog);
    if (!s || s->handedOut < 2)
        return;
    if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
        preview->updatePreview();
        preview->setCurrentPage(1);
    }
}

void giveBackPreviewDialog(QPrintPreviewDialog* dialog)
{
    StockedPreview* s = stocked(dialog);
    if (!s)
        return;
    dropOldValidators(dialog);
    if (s->use == PreviewUse::Embedded)
        dialog->setParent(previewShelf());
    else
        dialog->hide();
    s->out = false;
}

void setUpPreviewDialog(QPrintPreviewDialog* dialog)
{
    if (QAction* print = toolbarAction(dialog, "Print"))
        print->setObjectName(QStringLiteral("print"));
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
    : m_report(report)
{
    setObjectName(name);
    setWindowTitle(caption);
    m_dialog = takePreviewDialog(PreviewUse::Embedded);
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
    m_dialog->show(); // a preview closed before was hidden
    refreshPreview(m_dialog);
}

ReportPreview::~ReportPreview()
{
    m_dialog->disconnect(this);
    giveBackPreviewDialog(m_dialog);
}

void ReportPreview::setReport(const QString& caption, const BandReport& report)
{
    m_report = report;
    setWindowTitle(caption);
    if (auto* preview = m_dialog->findChild<QPrintPreviewWidget*>())
        preview->updatePreview();
    dropOldValidators(m_dialog);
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
