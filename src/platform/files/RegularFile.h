#pragma once
// Reading of user and configuration files: only regular files, never more
// than a cap, and never blocking on a FIFO or a device, so that a FIFO or
// /dev/zero named as a file is refused at once instead of hanging the program
// or filling its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace zb {

// Some hundred times any real project, settings, units or translator file;
// it also bounds the memory and time a pathological file can cost.
inline constexpr std::size_t kMaxUserFileBytes = 4u * 1024u * 1024u;

// The whole content of a regular file of at most maxBytes; false for anything
// else (missing, not regular, too large, a read error).
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& content);

}  // namespace zb
