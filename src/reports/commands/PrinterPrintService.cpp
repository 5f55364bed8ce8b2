#include "reports/commands/PrinterPrintService.h"

#include <QPrintDialog>

namespace {

// What the chosen printer prints at: a printer made in screen resolution
// lays text out in screen pixels, and rounding each glyph's advance to them
// spaces the letters unevenly on paper.
int OwnResolution(const QPrinter& printer)
{
    QPrinter probe(QPrinter::HighResolution);
    probe.setOutputFormat(printer.outputFormat());
    if (printer.outputFormat() == QPrinter::NativeFormat)
        probe.setPrinterName(printer.printerName());
    return probe.resolution();
}

}  // namespace

QPrinter& PrinterPrintService::Printer()
{
    if (const int resolution = OwnResolution(m_printer); resolution > 0 && resolution != m_printer.resolution())
        m_printer.setResolution(resolution);
    return m_printer;
}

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
