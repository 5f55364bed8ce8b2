/*
 * Wraps one high-resolution QPrinter and a print dialog that offers no file output, selection,
 * page range or current page. A printer counts as present once the dialog has been accepted, or
 * when the system names a default printer.
 */
#include "reports/lib/QtReportPrintService.h"

#include <QPrintDialog>
#include <QPrinterInfo>

QtReportPrintService::QtReportPrintService()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

QtReportPrintService::~QtReportPrintService() = default;

QPrinter& QtReportPrintService::Printer()
{
    return *m_printer;
}

bool QtReportPrintService::HasPrinter() const
{
    return m_chosen || !QPrinterInfo::defaultPrinterName().isEmpty();
}

bool QtReportPrintService::ChoosePrinter()
{
    QPrintDialog dialog(m_printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_chosen = true;
    return true;
}
