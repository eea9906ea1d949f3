/*
 * Prints, previews and writes band reports to PDF with a QPainter on a QPrinter. The Painter class
 * lays a report out. paintBandReport runs it twice: first without a painter to count the pages,
 * then drawing with that count, so "%2" in the page numbers is known. printBandReport and
 * printLinePage share beginJob and endJob, which check the printer, open and close the painter,
 * and turn failures into error texts. While a PDF target path is set, the system printer writes to
 * that file instead.
 */
#include "printing/ui/BandRenderer.h"

#include "foundation/ui/Dialogs.h"
#include "printing/ui/ReportPreview.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace velk {

namespace {

// A process-wide path held in a function-local static; empty means makeSystemPrinter keeps its
// default output and makes no PDF.
QString& pdfTarget()
{
    static QString path;
    return path;
}

QStringList splitLines(const QString& text)
{
    QString t = text;
    // CRLF is replaced first so that it becomes one break rather than two; then any lone CR breaks
    // too. For example, "a\r\nb\rc" gives "a", "b", "c".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Lays the report out page by page; with draw false it only counts the pages.
class Painter {
public:
    Painter(const BandReport& r, QPrinter& printer, QPainter* p, int pageCount)
        : m_r(r), m_printer(printer), m_p(p), m_pageCount(pageCount)
    {
        // Layout works in printer pixels within the paint rect, with the origin at its top left.
        const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
        m_area = QRectF(0, 0, paint.width(), paint.height());
        m_font.setFamilies(reportFontFamilies());
        m_font.setPointSizeF(r.pointSize);
        m_bold = m_font;
        m_bold.setBold(true);
        m_titleFont = m_bold;
        m_titleFont.setPointSizeF(r.pointSize * 1.5);
        m_line = QFontMetricsF(m_font, &printer).height() * 1.25;
        m_titleLine = QFontMetricsF(m_titleFont, &printer).height() * 1.4;
        // When there is a page number format, 1.5 lines at the page foot are kept free for the
        // page number.
        m_bottom = m_area.bottom() - (r.pageNumberFormat.isEmpty() ? 0 : m_line * 1.5);
        int total = 0;
        for (const ReportColumn& c : r.columns)
            total += qMax(1, c.width);
        qreal x = 0;
        for (const ReportColumn& c : r.columns) {
            // Each column takes its share of the width, counting every width as at least 1; widths
            // 2, 1, 1 on 800 px give 400, 200 and 200.
            const qreal w = m_area.width() * qMax(1, c.width) / qMax(1, total);
            m_columnX << QPair<qreal, qreal>(x, w);
            x += w;
        }
    }

    // Lays out the detail rows, the totals and the footer in that order and returns the number of
    // pages.
    int run()
    {
        startPage();
        for (qsizetype i = 0; i < m_r.rows.size(); ++i) {
            need(m_line);
            drawRow(m_r.rows[i], m_r.boldRows.contains(int(i)) ? m_bold : m_font);
        }
        if (!m_r.totals.isEmpty()) {
            // The totals ask for 1.3 lines (a 0.3-line gap for the rule plus the row), so the rule
            // and the row stay on one page.
            need(m_line * 1.3);
            rule(m_y + m_line * 0.15);
            m_y += m_line * 0.3;
            drawRow(m_r.totals, m_r.boldTotals ? m_bold : m_font);
        }
        QStringList footer;
        for (const QString& l : m_r.footerLines)
            footer << splitLines(l);
        // A footerRight with no footer lines still gets one empty line to sit on.
        if (!m_r.footerRight.isEmpty() && footer.isEmpty())
            footer << QString();
        if (!footer.isEmpty()) {
            need(m_line * 0.6);
            rule(m_y + m_line * 0.3);
            m_y += m_line * 0.6;
        }
        for (qsizetype i = 0; i < footer.size(); ++i) {
            need(m_line);
            text(QRectF(0, m_y, m_area.width(), m_line), Qt::AlignLeft, footer[i], m_font);
            // footerRight is drawn on the same line as the last footer line, aligned right.
            if (i == footer.size() - 1 && !m_r.footerRight.isEmpty())
                text(QRectF(0, m_y, m_area.width(), m_line), Qt::AlignRight, m_r.footerRight,
                     m_font);
            m_y += m_line;
        }
        endPage();
        return m_page;
    }

private:
    void need(qreal height)
    {
        // A page break happens only when the height does not fit and the page already holds
        // something below its header. Something at the top of a fresh page is drawn even if it is
        // taller than the space left, so need() never breaks page after page.
        if (m_y + height <= m_bottom || m_y <= m_headerBottom)
            return;
        endPage();
        // In the counting pass there is no painter, so the printer gets no new page, but startPage
        // still counts one.
        if (m_p)
            m_printer.newPage();
        startPage();
    }

    void startPage()
    {
        // Title, header fields, header lines and column heads repeat on every page; m_headerBottom
        // marks where the page's body starts.
        ++m_page;
        m_y = 0;
        if (!m_r.title.isEmpty()) {
            text(QRectF(0, m_y, m_area.width(), m_titleLine), Qt::AlignHCenter, m_r.title,
                 m_titleFont);
            m_y += m_titleLine;
        }
        const int perRow = qMax(1, m_r.fieldsPerRow);
        const qreal cell = m_area.width() / perRow;
        for (qsizetype i = 0; i < m_r.headerFields.size(); ++i) {
            const ReportField& f = m_r.headerFields[i];
            text(QRectF(cell * (i % perRow), m_y, cell, m_line), Qt::AlignLeft,
                 f.caption + QLatin1Char(' ') + f.value, m_font);
            // The y position moves down after each full row of fields and after the last field; 5
            // fields at 3 per row take two lines.
            if (i % perRow == perRow - 1 || i == m_r.headerFields.size() - 1)
                m_y += m_line;
        }
        for (const QString& l : m_r.headerLines)
            for (const QString& part : splitLines(l)) {
                text(QRectF(0, m_y, m_area.width(), m_line), Qt::AlignLeft, part, m_font);
                m_y += m_line;
            }
        if (!m_r.columns.isEmpty()) {
            m_y += m_line * 0.3;
            rule(m_y);
            drawGroups();
            QStringList heads;
            for (const ReportColumn& c : m_r.columns)
                heads << c.caption;
            drawRow(heads, m_bold);
            rule(m_y + m_line * 0.05);
            m_y += m_line * 0.2;
        }
        m_headerBottom = m_y;
    }

    void endPage()
    {
        // In the counting pass m_pageCount is 0, but text() draws nothing there, so that value
        // never shows.
        if (m_r.pageNumberFormat.isEmpty())
            return;
        QString n = m_r.pageNumberFormat;
        n.replace(QLatin1String("%1"), QString::number(m_page));
        n.replace(QLatin1String("%2"), QString::number(m_pageCount));
        text(QRectF(0, m_area.bottom() - m_line, m_area.width(), m_line), Qt::AlignHCenter, n,
             m_font);
    }

    void drawRow(const QStringList& cells, const QFont& font)
    {
        const qreal pad = m_line * 0.15;
        // Cells beyond the columns are dropped, and a short list of cells leaves the remaining
        // columns blank.
        for (qsizetype i = 0; i < m_columnX.size() && i < cells.size(); ++i) {
            const auto [x, w] = m_columnX[i];
            text(QRectF(x + pad, m_y, w - 2 * pad, m_line), m_r.columns[i].align, cells[i], font);
        }
        m_y += m_line;
    }

    // The line of column groups: each run of neighbours with one heading, centred over them.
    void drawGroups()
    {
        bool any = false;
        for (const QString& g : m_r.columnGroups)
            any = any || !g.isEmpty();
        if (!any)
            return;
        for (qsizetype i = 0; i < m_columnX.size();) {
            const QString g = m_r.columnGroups.value(i);
            qsizetype j = i + 1;
            // A run extends only while the heading is not empty and the neighbours share it; a
            // column with no group forms a run of one, and its empty text draws nothing.
            while (j < m_columnX.size() && !g.isEmpty() && m_r.columnGroups.value(j) == g)
                ++j;
            const qreal x = m_columnX[i].first;
            // The heading's width spans from the start of the run's first column to the end of its
            // last.
            const qreal w = m_columnX[j - 1].first + m_columnX[j - 1].second - x;
            text(QRectF(x, m_y, w, m_line), Qt::AlignHCenter, g, m_bold);
            i = j;
        }
        m_y += m_line;
    }

    void text(const QRectF& r, Qt::Alignment align, const QString& s, const QFont& font)
    {
        // With no painter (the counting pass) or an empty text nothing is drawn, but callers still
        // move m_y, so both passes lay out the same pages.
        if (!m_p || s.isEmpty())
            return;
        m_p->setFont(font);
        m_p->drawText(r, int(align | Qt::AlignVCenter | Qt::TextSingleLine), s);
    }

    void rule(qreal y)
    {
        if (m_p)
            m_p->drawLine(QPointF(0, y), QPointF(m_area.width(), y));
    }

    const BandReport& m_r;
    QPrinter& m_printer;
    QPainter* m_p;
    int m_pageCount;
    QRectF m_area;
    QFont m_font, m_bold, m_titleFont;
    qreal m_line = 0, m_titleLine = 0, m_bottom = 0, m_y = 0, m_headerBottom = 0;
    QList<QPair<qreal, qreal>> m_columnX;
    int m_page = 0;
};

} // namespace

QStringList reportFontFamilies()
{
    // Worked out once per process: the wanted families that are installed, in the listed order; if
    // none is installed, the whole list is returned.
    static const QStringList families = [] {
        QStringList wanted{QStringLiteral("宋体"), QStringLiteral("SimSun"),
                           QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        QStringList have;
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : wanted)
            if (installed.contains(f, Qt::CaseInsensitive))
                have << f;
        return have.isEmpty() ? wanted : have;
    }();
    return families;
}

int paintBandReport(const BandReport& report, QPrinter& printer, QPainter& painter)
{
    // Both passes use the same printer, so the font metrics, and therefore the page breaks, match.
    const int pages = Painter(report, printer, nullptr, 0).run();
    return Painter(report, printer, &painter, pages).run();
}

std::unique_ptr<QPrinter> makeSystemPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // makeSystemPrinter switches to PDF output only while a target path is set.
    if (!pdfTarget().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfTarget());
    }
    return printer;
}

void setSystemPrinterPdfTarget(const QString& pdfFile) { pdfTarget() = pdfFile; }

QString printerProblem(QPrinter& printer)
{
    // PDF output only needs a file name; a real printer must be valid and have a name.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("没有可用的打印机");
        return {};
    }
    if (!printer.isValid() || printer.printerName().isEmpty())
        return QStringLiteral("没有可用的打印机");
    return {};
}

namespace {

bool beginJob(QPrinter& printer, QPainter& painter, QString* error)
{
    if (const QString why = printerProblem(printer); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // When the painter cannot begin, the error names the file for PDF output or the printer
    // otherwise.
    if (!painter.begin(&printer)) {
        if (error)
            *error = printer.outputFormat() == QPrinter::PdfFormat
                         ? QStringLiteral("无法写入文件 ") + printer.outputFileName()
                         : QStringLiteral("打印机 ") + printer.printerName() +
                               QStringLiteral(" 拒绝打印");
        return false;
    }
    return true;
}

PrintResult endJob(QPainter& painter, QString* error)
{
    // A false end() means the job did not finish.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("打印作业未能完成");
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

} // namespace

PrintResult printLinePage(const QStringList& lines, qreal pointSize, QPrinter& printer,
                          QString* error)
{
    QPainter painter;
    if (!beginJob(printer, painter, error))
        return PrintResult::Failed;
    QFont font;
    font.setFamilies(reportFontFamilies());
    font.setPointSizeF(pointSize);
    painter.setFont(font);
    const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal line = QFontMetricsF(font, &printer).height();
    qreal y = 0;
    for (const QString& l : lines) {
        // A new page starts when the next line would overflow, but never on an empty page; an
        // empty line draws nothing yet still takes a line of height.
        if (y + line > paint.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        if (!l.isEmpty())
            painter.drawText(QRectF(0, y, paint.width(), line),
                             int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), l);
        y += line;
    }
    return endJob(painter, error);
}

PrintResult printBandReport(const BandReport& report, QPrinter& printer, bool withDialog,
                            QString* error)
{
    if (withDialog) {
        QPrintDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("QPrintDialog"));
        // Closing the dialog without accepting prints nothing and sets no error text.
        if (execDialog(&dialog) != QDialog::Accepted)
            return PrintResult::Cancelled;
    }
    QPainter painter;
    if (!beginJob(printer, painter, error))
        return PrintResult::Failed;
    paintBandReport(report, printer, painter);
    return endJob(painter, error);
}

PrintResult printBandReport(const BandReport& report, bool withDialog, QString* error)
{
    auto printer = makeSystemPrinter();
    return printBandReport(report, *printer, withDialog, error);
}

void previewBandReport(const BandReport& report)
{
    // The dialog is borrowed and given back afterwards.
    QPrintPreviewDialog* dialog = takePreviewDialog(PreviewUse::Modal);
    {
        // Draws this report only for as long as it is shown.
        QObject drawing;
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, &drawing,
                         [&report](QPrinter* p) {
                             QPainter painter(p);
                             // If the painter could not start on the preview's printer, nothing is
                             // drawn.
                             if (painter.isActive())
                                 paintBandReport(report, *p, painter);
                         });
        refreshPreview(dialog);
        fitPreviewToScreen(dialog);
        execDialog(dialog);
    }
    giveBackPreviewDialog(dialog);
}

bool bandReportToPdf(const BandReport& report, const QString& pdfFile, QString* error)
{
    // Uses its own printer with no dialog, so the system printer's PDF target plays no part here.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    return printBandReport(report, printer, false, error) == PrintResult::Printed;
}

} // namespace velk
