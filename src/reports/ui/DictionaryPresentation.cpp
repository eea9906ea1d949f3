/*
 * Applies the column dictionary of a table code to a query result in two ways. GridBtSet hides,
 * captions, aligns and sizes a grid's columns. ReportShow turns the dictionary's printable rows
 * into a report layout and then into a band report of the result's rows, dated today, which it
 * previews or sends to the system printer. Both read the dictionary afresh on every call, so a
 * dictionary edit shows on the next call. A dictionary read error stops both before they touch the
 * grid or the printer.
 */
#include "reports/ui/DictionaryPresentation.h"

#include "foundation/Clock.h"
#include "foundation/LazyQueryModel.h"
#include "foundation/Messages.h"
#include "foundation/ui/WindowHost.h"
#include "printing/BandReport.h"
#include "printing/ReportTableModel.h"
#include "printing/ui/ReportPreview.h"
#include "reports/ColumnDictionary.h"

#include <QHeaderView>
#include <QPrinter>
#include <QSqlRecord>
#include <QTableView>

namespace velk {

Outcome GridBtSet(QTableView* grid, const QString& tableCode)
{
    // A grid with any other model is left as it is and counts as success.
    auto* model = dynamic_cast<LazyQueryModel*>(grid->model());
    if (!model)
        return Outcome::ok();
    QSqlError error;
    // The same read as ReportShow's, but with false where ReportShow passes true for its printable
    // rows.
    const QList<DictColumn> dict = dictionaryColumns(tableCode, false, &error);
    if (error.isValid())
        return Outcome::dbError(error);
    // Field names are collected in the model's column order, because captions[i] is applied to
    // column i below.
    const QSqlRecord record = model->record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    const QList<GridColumnCaption> captions = gridCaptions(dict, fields);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const GridColumnCaption& c = captions[i];
        // A column is hidden before the continue, so one without a shown caption stays hidden even
        // if it was visible before.
        grid->setColumnHidden(int(i), !c.shown);
        if (!c.shown)
            continue;
        model->setHeaderData(int(i), Qt::Horizontal, c.caption);
        // Amounts and counts to the right, as the printed report sets them.
        model->setColumnAlignment(int(i), c.align == QLatin1String("R")   ? Qt::AlignRight
                                          : c.align == QLatin1String("C") ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft);
        // The dictionary's width, widened where this screen's font would cut the caption or
        // the values shown.
        const int need = qMax(grid->horizontalHeader()->sectionSizeHint(int(i)),
                              static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(int(i)));
        // The larger width wins. For example, a dictionary width that comes to 80 pixels and a
        // caption that needs 95 gives 95.
        grid->setColumnWidth(int(i), qMax(twips(c.widthTwips), need));
    }
    return Outcome::ok();
}

bool ReportShow(const QString& tableCode, LazyQueryModel* result, const QString& mode)
{
    QSqlError error;
    const QList<DictColumn> printable = dictionaryColumns(tableCode, true, &error);
    if (error.isValid()) {
        showOutcome(Outcome::dbError(error));
        return false;
    }
    // The read error is checked first, so it alone shows a message. An empty printable set, a null
    // model or zero rows return false silently.
    if (printable.isEmpty() || !result || result->rowCount() < 1)
        return false;
    const DictReportLayout layout = dictionaryReportLayout(printable);
    const BandReport report = reportTableBand(dictionaryReport(layout, *result, Clock::today()));
    // The mode is compared upper-cased, so "v" previews too. Every other string, including an
    // empty one, prints.
    if (mode.toUpper() == QLatin1String("V")) {
        // The designer gives this window no caption of its own: it carries the report's title.
        ReportPreview::open(QStringLiteral("ReportMod"), report.title, report);
        return true;
    }
    auto printer = makeSystemPrinter();
    // Columns wider than a portrait page go across a landscape one.
    const int width =
        layout.columns.isEmpty() ? 0 : layout.columns.last().left + layout.columns.last().width;
    if (width > printer->pageLayout().paintRect(QPageLayout::Inch).width() * 1440)
        printer->setPageOrientation(QPageLayout::Landscape);
    QString why;
    // Only a Failed result shows a message. Every other print result still returns true.
    if (printBandReport(report, *printer, true, &why) == PrintResult::Failed)
        Messages::critical(why);
    return true;
}

} // namespace velk
