/*
 * Counts a printer as chosen when it has a name or an output file, and lets the user choose one in
 * the print dialog.
 */
#include "reports/commands/PrinterPrintService.h"

#include <QPrintDialog>

bool PrinterPrintService::HasPrinter() const
{
    const QPrinter& printer = m_printer.Get();
    return !printer.printerName().isEmpty() || !printer.outputFileName().isEmpty();
}

bool PrinterPrintService::ChoosePrinter()
{
    QPrintDialog dialog(&m_printer.Get(), m_owner);
    // The dialog offers no file output, selection or page range; only an accepted dialog counts as
    // a choice.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}
