#pragma once
// The application's printer and its print dialog, behind one replaceable
// service, so that tests print to a PDF file and answer the dialog.
#include <QPrinter>

class ReportPrintService {
public:
    virtual ~ReportPrintService() = default;

    // The application's printer: the one last chosen, else the system default.
    virtual QPrinter& Printer() = 0;
    // Whether a printer is known without asking (last chosen or a system default).
    virtual bool HasPrinter() const = 0;
    // Shows the print dialog for Printer() without page range, selection or
    // print to file; true when the user confirmed, and the printer keeps the choice.
    virtual bool ChoosePrinter() = 0;
};
