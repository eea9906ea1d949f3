#pragma once
// The bill's page and report layouts on the system printer, and the print of a settled bill in
// every layout its printer type chooses.

#include "foundation/Outcome.h"
#include "frontdesk/BillPrint.h"

#include <QString>
#include <functional>

namespace velk {

// The page on the system printer in printer2FontSize (corrected and stored back). Refused, with
// the reason, when the printer fails.
Outcome ptprint40(const BillData& bill);
// The report layout: previewed when billPreview, else printed, with the printer dialog first
// when choosePrinter. Refused, with the reason, when the printer fails; a cancelled dialog is
// no failure.
Outcome ptprint(const BillData& bill);

// Prints the settled bill as printerType chooses. Every failure goes to show (the window's
// showOutcome) as it happens, and the next layout still prints; true when nothing failed.
// Never touches the database.
bool printBill(const BillData& bill, const QString& printerType,
               const std::function<void(const Outcome&)>& show);

} // namespace velk
