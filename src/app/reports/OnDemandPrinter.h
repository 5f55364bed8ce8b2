#pragma once
// The application's one printer object, made the first time printing or Print
// setup needs it: making one asks the print system for its printers, which
// costs the start-up time when nothing is printed.
#include <QPrinter>

#include <memory>

class OnDemandPrinter {
public:
    QPrinter& Get()
    {
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>();
        return *m_printer;
    }
    bool IsMade() const { return m_printer != nullptr; }
    // Drops the printer and its settings; the next Get makes a new one.
    void Release() { m_printer.reset(); }

private:
    std::unique_ptr<QPrinter> m_printer;
};
