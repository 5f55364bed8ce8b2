#include "app/reports/PrinterPrintService.h"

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
    QPrinter& printer = m_printer.Get();
    if (const int resolution = OwnResolution(printer); resolution > 0 && resolution != printer.resolution())
        printer.setResolution(resolution);
    return printer;
}

bool PrinterPrintService::HasPrinter() const
{
    const QPrinter& printer = m_printer.Get();
    return !printer.printerName().isEmpty() || !printer.outputFileName().isEmpty();
}

bool PrinterPrintService::ChoosePrinter()
{
    QPrintDialog dialog(&m_printer.Get(), m_owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}
