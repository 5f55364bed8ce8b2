/*
 * Gives file versions. The running executable's version comes from build constants; any other
 * file's version is read from an ELF note found through the section header table. A file that is
 * not ELF, is of another byte order or class, or has no matching note gives an all-zero version.
 * Versions are formatted as dotted text and compared part by part up to a chosen depth.
 */
#include "framework/FileVersion.h"

#include "platform/paths/ProgramPaths.h"

#include <BuildVersion.h>

#include <elf.h>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace zb {
namespace {

constexpr char kNoteOwner[] = "Zentrobalt";  // with its terminator, 11 bytes
constexpr uint32_t kNoteType = 1;

// Reads `size` bytes at `offset`; nothing when the file is shorter.
std::optional<std::vector<char>> ReadAt(std::ifstream& file, uint64_t offset, uint64_t size)
{
    // 1 << 20 is 1048576 bytes; larger requests give nothing.
    constexpr uint64_t kLimit = 1 << 20;  // notes and section tables are small
    if (size > kLimit)
        return std::nullopt;
    std::vector<char> bytes(size);
    // A seek or read past the end sets the stream's fail state, which becomes nothing.
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file || !file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

uint32_t Align4(uint32_t n)
{
    // Rounds up to a multiple of 4: 11 gives 12, and 8 stays 8.
    return (n + 3u) & ~3u;
}

// Our note among the notes of one note section.
std::optional<FileVersion> FindVersionNote(const std::vector<char>& notes)
{
    size_t at = 0;
    // Each note is a 12-byte header (name size, description size, type), then the name and the
    // description, each padded to 4 bytes. The loop stops when fewer than 12 bytes remain.
    while (notes.size() - at >= 12) {
        uint32_t header[3];
        std::memcpy(header, notes.data() + at, sizeof header);
        const uint64_t name = at + 12;
        const uint64_t desc = name + Align4(header[0]);
        // With an 11-byte name and an 8-byte description at offset 0, the description starts at 24
        // and the next note at 32.
        const uint64_t next = desc + Align4(header[1]);
        // Each size is checked against the section length, so the reads below stay inside the
        // buffer.
        if (header[0] > notes.size() || header[1] > notes.size() || next > notes.size())
            return std::nullopt;
        // At least 8 description bytes are needed for the four 16-bit parts read below.
        if (header[2] == kNoteType && header[0] == sizeof kNoteOwner && header[1] >= 8 &&
            std::memcmp(notes.data() + name, kNoteOwner, sizeof kNoteOwner) == 0) {
            uint16_t parts[4];
            std::memcpy(parts, notes.data() + desc, sizeof parts);
            return FileVersion{parts[0], parts[1], parts[2], parts[3]};
        }
        at = next;
    }
    return std::nullopt;
}

// The note sections of an ELF file of this machine's byte order and class
// Ehdr/Shdr, searched for our version note.
template <class Ehdr, class Shdr> std::optional<FileVersion> ReadVersionNote(std::ifstream& file)
{
    const auto header = ReadAt(file, 0, sizeof(Ehdr));
    if (!header)
        return std::nullopt;
    Ehdr elf;
    std::memcpy(&elf, header->data(), sizeof elf);
    // The entry size must equal sizeof(Shdr), because each entry is copied straight into that
    // struct.
    if (elf.e_shentsize != sizeof(Shdr) || elf.e_shnum == 0)
        return std::nullopt;
    const auto table = ReadAt(file, elf.e_shoff, uint64_t{elf.e_shnum} * sizeof(Shdr));
    if (!table)
        return std::nullopt;
    // The first matching note in any note section wins.
    for (size_t i = 0; i < elf.e_shnum; ++i) {
        Shdr section;
        std::memcpy(&section, table->data() + i * sizeof(Shdr), sizeof section);
        if (section.sh_type != SHT_NOTE)
            continue;
        if (const auto notes = ReadAt(file, section.sh_offset, section.sh_size)) {
            if (auto version = FindVersionNote(*notes))
                return version;
        }
    }
    return std::nullopt;
}

std::optional<FileVersion> ReadVersionNote(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char ident[EI_NIDENT] = {};
    if (!file.read(reinterpret_cast<char*>(ident), sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    // Fields are copied without byte swapping, so only files in this machine's byte order are
    // read.
    const unsigned char ownOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownOrder)
        return std::nullopt;
    // The class byte picks the 32- or 64-bit header layouts.
    if (ident[EI_CLASS] == ELFCLASS64)
        return ReadVersionNote<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return ReadVersionNote<Elf32_Ehdr, Elf32_Shdr>(file);
    return std::nullopt;
}

}  // namespace

FileVersion BuildFileVersion()
{
    return {ZB_VERSION_MAJOR, ZB_VERSION_MINOR, ZB_VERSION_PATCH, ZB_VERSION_BUILD};
}

FileVersion FileVersionOf(std::string_view path)
{
    // An empty path gives an all-zero version.
    if (path.empty())
        return {};
    std::error_code error;
    const std::string executable = ExecutablePath();
    // The error_code overload makes a missing file compare as not equivalent instead of throwing.
    // The running executable gets its build constants rather than a note read.
    if (!executable.empty() && std::filesystem::equivalent(std::filesystem::path(path), executable, error))
        return BuildFileVersion();
    return ReadVersionNote(std::filesystem::path(path)).value_or(FileVersion{});
}

std::string FileVersionText(const FileVersion& version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", version.major, version.minor, version.build, version.revision);
    return text;
}

int CompareFileVersions(const FileVersion& a, const FileVersion& b, int depth)
{
    // A depth outside 1 to 4 reports the versions as equal.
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
