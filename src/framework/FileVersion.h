#pragma once
// File versions: four 16-bit parts. Every program and library of the build
// carries its version in an ELF note of its own (owner "Zentrobalt", type 1,
// see cmake/VersionNote.c); a file without one has 0.0.0.0.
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

// The version note of the file; the build's version for the running
// executable; 0.0.0.0 for an empty path and for a file without a note.
FileVersion FileVersionOf(std::string_view path);

// "%d.%d.%d.%d".
std::string FileVersionText(const FileVersion& version);

// Compares the first `depth` parts (major first): 1 when a is greater at the
// first part that differs, -1 when smaller, 0 when equal or depth is not 1 to 4.
int CompareFileVersions(const FileVersion& a, const FileVersion& b, int depth);

}  // namespace zb
