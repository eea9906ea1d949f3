#pragma once
// A query result presented by the column dictionary: the grid's captions and widths, and the
// report previewed or printed from what the grid shows.

#include "foundation/Outcome.h"

#include <QString>

class QTableView;

namespace velk {

class LazyQueryModel;

// Captions and sizes the columns of grid, whose model is a LazyQueryModel, from the rows of
// tableCode: every column is hidden, then each column a row names is shown with its caption and
// width (wider where the screen's font needs it). A code without rows leaves the grid as it was.
// Returns the dictionary's read error.
Outcome GridBtSet(QTableView* grid, const QString& tableCode);

// Lays the report of tableCode out afresh for result and previews it (mode "v" or "V") or
// prints it through the print dialog (any other mode). False, showing nothing, when the code has
// no printable row or the result no row; a failure shows one message.
bool ReportShow(const QString& tableCode, LazyQueryModel* result, const QString& mode);

} // namespace velk
