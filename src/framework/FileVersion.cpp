#include "framework/FileVersion.h"

#include "platform/paths/ProgramPaths.h"

#include <BuildVersion.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace zb {

FileVersion BuildFileVersion()
{
    return {ZB_VERSION_MAJOR, ZB_VERSION_MINOR, ZB_VERSION_PATCH, ZB_VERSION_BUILD};
}

FileVersion FileVersionOf(std::string_view path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::string executable = ExecutablePath();
    if (!executable.empty() && std::filesystem::equivalent(std::filesystem::path(path), executable, error))
        return BuildFileVersion();
    return {};
}

std::string FileVersionText(const FileVersion& version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", version.major, version.minor, version.build, version.revision);
    return text;
}

int CompareFileVersions(const FileVersion& a, const FileVersion& b, int depth)
{
    if (depth < 1 || depth > 4)
        return 0;
    const std::array<uint16_t, 4> partsA = {a.major, a.minor, a.build, a.revision};
    const std::array<uint16_t, 4> partsB = {b.major, b.minor, b.build, b.revision};
    for (int i = 0; i < depth; ++i) {
        if (partsA[i] != partsB[i])
            return partsA[i] > partsB[i] ? 1 : -1;
    }
    return 0;
}

}  // namespace zb
