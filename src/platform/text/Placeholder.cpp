/*
 * Replaces only the first "%s"; a "%s" inside the argument stays as it is.
 */
#include "platform/text/Placeholder.h"

namespace zb {

std::string FillPlaceholder(std::string message, std::string_view argument)
{
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, argument);
    return message;
}

}  // namespace zb
