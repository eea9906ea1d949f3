#pragma once
// The column dictionary pr_codedict: per table code the columns of a query result with caption,
// order, width, type, alignment and print and sum marks. The member queries take their
// condition fields from it; grids take their captions and widths, reports their whole layout.

#include "foundation/Outcome.h"
#include "printing/ReportTable.h"

#include <QDate>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velk {

class LazyQueryModel;

struct DictColumn {
    int xh = 0;
    QString tableCode;
    QString tableName;
    QString code;         // colm_code: the result column, and the field a condition names
    QString name;         // colm_name: the caption
    QString type;         // colm_type, upper case
    int width = 0;        // colm_cd, in width units
    bool printed = false; // can_show "1"
    bool summed = false;  // sum_tag "1"
    QString align;        // colm_dq, upper case
};

// Table codes of the member queries.
namespace DictCode {
inline const QString summary = QStringLiteral("hyxflj");      // member accounts
inline const QString detail = QStringLiteral("hyxf");         // member bills: grid and report
inline const QString detailFields = QStringLiteral("hyxftj"); // member bills: condition fields
} // namespace DictCode

// The rows of a table code in xh order; printableOnly keeps those with can_show "1". Empty, with
// the error, when the dictionary cannot be read.
QList<DictColumn> dictionaryColumns(const QString& tableCode, bool printableOnly = false,
                                    QSqlError* error = nullptr);

// Brings the member-bill rows up to date: the start, end and time columns and the final widths
// of sfzh, je, yhm and rc, once, when the start column's row is missing. All or nothing.
Outcome upgradeMemberDictionary();

// A result column or condition field name the dictionary may give: a name, or table.name.
bool isColumnName(const QString& name);
// The name quoted for SQL ("user_lb"."khao"); empty when it is no column name.
QString quotedColumnName(const QString& name);

// One grid column's caption and width from the dictionary; hidden when no row names it.
struct GridColumnCaption {
    bool shown = false;
    QString caption;
    int widthTwips = 0; // colm_cd x 150
    QString align;      // colm_dq: "L", "C" or "R"
};
// The captions of a grid whose columns are bound to fields (compared without regard to case);
// empty when the dictionary has no row, so the grid stays as it was.
QList<GridColumnCaption> gridCaptions(const QList<DictColumn>& dictionary,
                                      const QStringList& fields);

// One column of a report laid out from the dictionary.
struct DictReportColumn {
    QString code;
    QString caption;
    QString type;
    int left = 0;  // twips
    int width = 0; // colm_cd x 180 twips
    Qt::Alignment align = Qt::AlignLeft;
    bool summed = false;
};
struct DictReportLayout {
    QString title;
    QList<DictReportColumn> columns;
};
constexpr int kMaxReportColumns = 30;
// The report's layout from the printable rows in xh order: the title of the first row, and at
// most 30 columns side by side. Laid out afresh from the rows alone on every call.
DictReportLayout dictionaryReportLayout(const QList<DictColumn>& printable);

// A value as a report prints it for a column type: INT and MON "#####0.00", BFL "#####0.00%"
// (vbFormat), DATETIME "yyyy-MM-dd HH:mm", other types as stored.
QString dictValueText(const QVariant& value, const QString& type);

// The report of a result shown in a grid: every row of the model (read to its end), the columns
// of the layout found by field name, the sums of the summed columns under "合  计", and the
// print date. Fields the result lacks print empty.
ReportTable dictionaryReport(const DictReportLayout& layout, LazyQueryModel& result,
                             const QDate& printDate);

} // namespace velk
