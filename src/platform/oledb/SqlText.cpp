/*
 * Wraps a name in double quotes and doubles each inner quote, so a"b becomes "a""b".
 */
#include "platform/oledb/SqlText.h"

namespace zb {

std::string QuoteSqlIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace zb
