#pragma once
// Puts band reports on paper, on screen and in PDF files.

#include "printing/BandReport.h"

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QPainter;

namespace velk {

// The Chinese face for printed text: the designers' "宋体" where it exists, else the CJK faces
// installed here.
QStringList reportFontFamilies();

// Draws the report on a painter that is active on printer, page after page. Returns the number
// of pages.
int paintBandReport(const BandReport& report, QPrinter& printer, QPainter& painter);

// Outcome of sending a report or a page to a printer.
enum class PrintResult { Printed, Cancelled, Failed };

// A printer for the system printer's jobs: the system's default printer, or a PDF file while a
// PDF target is set (tests, or a machine without a printer).
std::unique_ptr<QPrinter> makeSystemPrinter();
void setSystemPrinterPdfTarget(const QString& pdfFile); // empty: back to the system printer

// Prints on printer; withDialog shows the printer dialog first (cancel: nothing printed).
// On failure error says why.
PrintResult printBandReport(const BandReport& report, QPrinter& printer, bool withDialog,
                            QString* error = nullptr);
// Prints on the system printer (see makeSystemPrinter).
PrintResult printBandReport(const BandReport& report, bool withDialog, QString* error = nullptr);
// The print preview, modal: the bill's preview is closed before the settlement goes on. The
// operator may print from it. A report that stays open beside its window: ReportPreview.
void previewBandReport(const BandReport& report);
// Writes the report to a PDF file.
bool bandReportToPdf(const BandReport& report, const QString& pdfFile, QString* error = nullptr);

// Prints lines of text one under the other in pointSize, as the system printer's line output
// does, with a new page where a page is full; the job ends with the last line.
PrintResult printLinePage(const QStringList& lines, qreal pointSize, QPrinter& printer,
                          QString* error = nullptr);

// Why a printer would not start a job, or empty when it is ready.
QString printerProblem(QPrinter& printer);

} // namespace velk
