/*
 * Forwards to the platform reader, keeping its arguments and result.
 */
#include "reports/lib/ReportFile.h"

#include "platform/files/RegularFile.h"

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content)
{
    return zb::ReadRegularFile(path, maxBytes, content);
}
