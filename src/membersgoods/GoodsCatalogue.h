#pragma once
// The goods catalogue (spzd) behind its window: the code check against the stored codes, the
// checked save and delete, the in-use and leaf marks, the search and the printed catalogue.
// Nothing here shows a message: refusals come back as outcomes or texts.

#include "foundation/Outcome.h"
#include "membersgoods/GoodsCodes.h"
#include "printing/ReportTable.h"

#include <QDate>
#include <QList>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velk {

// The catalogue's rows: the row id as "rid", then every column of spzd.
QString catalogueSql(const QString& where = {});

// sphao_chec against the stored codes. ownRowid is the row being edited (-1: a new row); the
// duplicate test runs only when checkDuplicate is set (add or edit state). A query that fails
// fails the check, its error in error.
CodeCheck checkCatalogueCode(const QString& typed, const CodeLevels& levels, qint64 ownRowid,
                             bool checkDuplicate, QSqlError* error = nullptr);

// The name of warehouse code in bmzd; empty when there is no such warehouse.
std::optional<QString> warehouseName(const QString& code);

// Every check a row must pass before it is stored: its code, name, unit, prices and warehouse.
// old is the stored row for an edit (empty for a new row).
Outcome checkGoods(const QSqlRecord& record, const QSqlRecord& old, const CodeLevels& levels);
// Checks, then stores the row (insert, or update of old's row) and renews the leaf and level
// marks, in one transaction. A code another row holds gives "编码重复请重新输入！"; any other
// failure its own cause; nothing is written then.
Outcome storeGoods(const QSqlRecord& record, const QSqlRecord& old, const CodeLevels& levels);

// What the row allows (use_check), from its stored marks.
GoodsGuard guardOf(const QSqlRecord& row);
// Why the row may not be deleted (a group, goods with children, goods in use), empty when it may.
QString goodsDeleteRefusal(const QSqlRecord& row);
// Deletes the row and renews the marks, in one transaction.
Outcome deleteGoods(const QSqlRecord& row, const CodeLevels& levels);

// use_tag_check: every group, and every goods received (by name or by code), is in use.
Outcome markGoodsInUse();
// An empty catalogue row (every column, no value).
QSqlRecord emptyGoodsRow();
// True when the catalogue holds any goods row.
bool catalogueHasGoods();
struct Warehouse {
    QVariant code;
    QString name;
};
// The warehouses in code order.
QList<Warehouse> warehouses();
// The clean-up when the catalogue closes: nameless rows go, the leaf and level marks are renewed.
Outcome closeCatalogue(const CodeLevels& levels);
// The leaf (zzbj) and level (point_h) marks; runs inside the caller's transaction.
bool renewGoodsMarks(const CodeLevels& levels, QSqlError* error);

// The search terms of the search dialog; a term left empty is not used.
struct GoodsSearch {
    QString warehouse;
    QString codeFrom;
    QString codeTo;
    QString name;
    bool isEmpty() const;
    // The condition (without "where") with its values bound, terms in the order warehouse,
    // code from, code to, name; texts as typed.
    QString condition(QVariantList* values) const;
};

// The printed catalogue of the rows shown (as catalogueSql reads them).
ReportTable catalogueReport(const QList<QSqlRecord>& rows, const QString& coName,
                            const QDate& printDate);

struct BandReport;
// The printed form of the catalogue: the report table with page numbers.
BandReport catalogueBandReport(const ReportTable& table);

} // namespace velk
