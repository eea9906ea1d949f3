#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace velk {

// A detail column: caption in the page header, relative width, alignment of caption and cells.
struct ReportColumn {
    QString caption;
    int width = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

// A caption with its value, as a label pair of a header or footer band.
struct ReportField {
    QString caption;
    QString value;
};

// A band report: a title and header fields and lines on top of every page with the column heads,
// one detail row per line of data, an optional totals row under the detail, a report footer after
// the last row, and optional page numbers. Lines may hold CR or LF to break.
struct BandReport {
    QString title;
    QList<ReportField> headerFields; // laid out fieldsPerRow to a line
    int fieldsPerRow = 3;
    QStringList headerLines;
    QList<ReportColumn> columns;
    // A heading above several columns, one per column (empty: none); neighbours that share one
    // get it once, centred over them. Empty list: one line of heads.
    QStringList columnGroups;
    QList<QStringList> rows;
    QList<int> boldRows; // rows drawn bold (group headings, subtotals)
    QStringList totals;  // one text per column; empty: no totals row
    bool boldTotals = false;
    QStringList footerLines;
    QString footerRight; // e.g. the time and date, on the last footer line's right
    // "%1" is replaced with the page number, "%2" with the page count; empty: no page numbers.
    QString pageNumberFormat;
    qreal pointSize = 10;
};

} // namespace velk
