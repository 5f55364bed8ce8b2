#include "reports/commands/PrinterPrintService.h"

#include <QPrintDialog>

bool PrinterPrintService::HasPrinter() const
{
    return !m_printer.printerName().isEmpty() || !m_printer.outputFileName().isEmpty();
}

bool PrinterPrintService::ChoosePrinter()
{
    QPrintDialog dialog(&m_printer, m_owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}
