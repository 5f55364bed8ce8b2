/*
 * Writes each message as one line to the stream given at construction and answers with the default
 * button.
 */
#include "platform/ui/ConsoleMessageBoxService.h"

#include <iostream>

namespace zb {

ConsoleMessageBoxService::ConsoleMessageBoxService() : m_out(std::cerr)
{ }

ConsoleMessageBoxService::ConsoleMessageBoxService(std::ostream& out) : m_out(out)
{ }

int ConsoleMessageBoxService::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    if (!caption.empty())
        m_out << caption << ": ";
    // std::endl flushes, so the line is out before the answer returns.
    m_out << text << std::endl;
    return MessageBoxDefaultAnswer(flags);
}

}  // namespace zb
