#pragma once
// The print preview of a report that stays open while the cashier goes on working.

#include "printing/ui/BandRenderer.h"

#include <QWidget>

class QPrintPreviewDialog;

namespace velk {

// One preview per report layout, named by it: a sub-window of the frame, or a top-level window
// while there is no frame. Showing a report again in an open preview redraws that one and brings
// it to the front.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(const QString& name, const QString& caption, const BandReport& report);
    ~ReportPreview() override;

    // Shows report in the preview of that name, opening it when none is open; returns it.
    static ReportPreview* open(const QString& name, const QString& caption,
                               const BandReport& report);

    void setReport(const QString& caption, const BandReport& report);
    const BandReport& report() const { return m_report; }
    QPrintPreviewDialog* previewDialog() const { return m_dialog; }

private:
    void closeWindow();

    BandReport m_report;
    QPrintPreviewDialog* m_dialog = nullptr;
};

// Print previews are made once and handed out again: each new one would leave its toolbar's
// icons in Qt's pixmap cache for as long as the program runs. A preview handed out has its own
// printer, set as makeSystemPrinter sets a new one, and is at page width in single page view.
enum class PreviewUse {
    Modal,   // a dialog of its own, run through execDialog
    Embedded // a widget to lay into a window (parent it by the layout)
};
QPrintPreviewDialog* takePreviewDialog(PreviewUse use);
// Draws the pages afresh from the first one, once the caller has connected paintRequested. A
// new preview draws itself as it first shows; one handed out again still shows its last report.
void refreshPreview(QPrintPreviewDialog* dialog);
// Back to the stock once the caller is done with it; the caller's connections to it go first.
void giveBackPreviewDialog(QPrintPreviewDialog* dialog);

// Names the preview's print action "print" and opens the preview at page width.
void setUpPreviewDialog(QPrintPreviewDialog* dialog);

// Sizes window, which shows dialog, on its screen so that the preview's toolbar shows whole:
// wide enough for it and as tall as the screen, or maximized where the screen is narrower.
void fitPreviewToScreen(QWidget* window, QPrintPreviewDialog* dialog);
void fitPreviewToScreen(QPrintPreviewDialog* dialog);

} // namespace velk
