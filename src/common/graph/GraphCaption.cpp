/*
 * Fills a printf-like caption format with one string argument by copying it character by
 * character, replacing at most one "%s" and turning each "%%" into "%".
 */
#include "common/graph/GraphCaption.h"

namespace zb {

std::string FormatCaption(std::string_view format, std::string_view argument)
{
    std::string text;
    text.reserve(format.size() + argument.size());
    bool argumentUsed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // At the end of the format next is '\0', so a lone trailing "%" is copied as is; "Error
        // [%%] %s %s" with "m" gives "Error [%] m %s".
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else if (format[i] == '%' && next == 's' && !argumentUsed) {
            text += argument;
            argumentUsed = true;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

}  // namespace zb
