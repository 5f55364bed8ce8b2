#pragma once
// The print service of the desktop program: one QPrinter for the program's
// life and the Qt print dialog.
#include "reports/lib/ReportPrintService.h"

#include <memory>

class QtReportPrintService : public ReportPrintService {
public:
    QtReportPrintService();
    ~QtReportPrintService() override;

    QPrinter& Printer() override;
    bool HasPrinter() const override;
    bool ChoosePrinter() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_chosen = false;
};
