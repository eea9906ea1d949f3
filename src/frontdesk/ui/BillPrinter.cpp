/*
 * Prints a settled bill in each layout that its printer type chooses. printBill walks the layouts
 * and sends each to its print function. It reports every failure through show at once and keeps
 * printing the rest.
 */
#include "frontdesk/ui/BillPrinter.h"

#include "foundation/Clock.h"
#include "foundation/Parameters.h"
#include "printing/ui/BandRenderer.h"

#include <QPrinter>

namespace velk {

namespace {

Outcome printFailure(const QString& why)
{
    return Outcome::refused(QStringLiteral("账单打印失败: ") + why);
}

} // namespace

Outcome ptprint40(const BillData& bill)
{
    // The corrected size is written back to the parameters before the layout reads it, so later
    // prints start from the corrected value.
    params().printer2FontSize = correctedPageFontSize(params().printer2FontSize);
    const PageJob job = pageLayout(bill, params().printer2FontSize);
    auto printer = makeSystemPrinter();
    QString why;
    // A negative size is kept as the parameter says; the printer cannot use it.
    const qreal size = job.fontSize > 0 ? job.fontSize : 8;
    if (printLinePage(job.lines, size, *printer, &why) != PrintResult::Printed)
        return printFailure(why);
    return Outcome::ok();
}

Outcome ptprint(const BillData& bill)
{
    // The report is stamped with the clock's time at the moment of the call.
    const BandReport report = billReport(bill, Clock::now());
    if (params().billPreview) {
        previewBandReport(report);
        return Outcome::ok();
    }
    QString why;
    // Only a Failed result counts; any other result, such as a cancelled printer dialog, returns
    // ok.
    if (printBandReport(report, params().choosePrinter, &why) == PrintResult::Failed)
        return printFailure(why);
    return Outcome::ok();
}

bool printBill(const BillData& bill, const QString& printerType,
               const std::function<void(const Outcome&)>& show)
{
    bool ok = true;
    for (BillLayout layout : billLayoutsFor(printerType)) {
        Outcome o;
        switch (layout) {
        case BillLayout::Ticket:
            o = Zdprint(bill);
            break;
        case BillLayout::Page:
            o = ptprint40(bill);
            break;
        case BillLayout::Report:
            o = ptprint(bill);
            break;
        }
        if (!o.isOk() && show)
            show(o);
        // Each layout is printed before this line, so one failure never skips a later layout. ok
        // stays false once any layout fails, and an empty layout list gives true.
        ok = o.succeeded() && ok;
    }
    return ok;
}

} // namespace velk
