#pragma once
// File versions: four 16-bit parts. ELF files carry no version resource, so
// the running program's version is the build's and any other file has 0.0.0.0.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
};

// The version the build gave this program.
FileVersion BuildFileVersion();

// The build's version for the running executable, 0.0.0.0 for an empty path
// and for every other file.
FileVersion FileVersionOf(std::string_view path);

// "%d.%d.%d.%d".
std::string FileVersionText(const FileVersion& version);

// Compares the first `depth` parts (major first): 1 when a is greater at the
// first part that differs, -1 when smaller, 0 when equal or depth is not 1 to 4.
int CompareFileVersions(const FileVersion& a, const FileVersion& b, int depth);

}  // namespace zb
