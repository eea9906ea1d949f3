#pragma once
// Per goods line over a date range: the balance brought forward to the start, what was received
// and issued in the range (start and end included) and the closing balance, as quantity and
// amount, with the eight totals.

#include "foundation/Outcome.h"
#include "printing/BandReport.h"
#include "printing/ReportTable.h"

#include <QDate>
#include <array>

namespace velk {

struct StockBalance {
    // Columns name, sq_sl, sq_je, rk_sl, rk_je, ck_sl, ck_je, jc_sl, jc_je, headcode, spdw; the
    // eight figures are Money columns (quantities too, in ten-thousandths), shown as computed,
    // their totals "##########0.00".
    ReportTable table;
    // Over every goods of the vouchers, also those no longer in the catalogue or hidden as a
    // zero closing amount: quantities brought forward, received, sold, closing, then the same
    // four amounts, as the total boxes show them ("##########0.00").
    std::array<QString, 8> totals;
    bool empty = true; // no voucher row at all: "本月无业务发生！"
    Outcome outcome;
    bool ok() const { return outcome.isOk(); }
};

// includeZero: also the lines whose closing amount is 0.
StockBalance stockBalance(const QDate& start, const QDate& end, bool includeZero);

BandReport stockBalanceReport(const StockBalance& s, const QDate& end);

} // namespace velk
