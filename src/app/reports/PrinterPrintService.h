#pragma once
// The report print service over the application's own printer, the one that
// Print setup also changes.
#include "app/reports/OnDemandPrinter.h"
#include "reports/lib/ReportPrintService.h"

class QWidget;

class PrinterPrintService : public ReportPrintService {
public:
    explicit PrinterPrintService(OnDemandPrinter& printer, QWidget* owner = nullptr)
        : m_printer(printer), m_owner(owner)
    { }

    // The printer, set to print in its own resolution.
    QPrinter& Printer() override;
    // A named printer, or a file the printer writes.
    bool HasPrinter() const override;
    // The print dialog without page range, selection or print to file.
    bool ChoosePrinter() override;

private:
    OnDemandPrinter& m_printer;
    QWidget* m_owner;
};
