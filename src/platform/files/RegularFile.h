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

// How a read of a file ended.
enum class FileRead { Read, TooLarge, Failed };

// The whole content of a regular file of at most maxBytes; TooLarge for a
// larger regular file, Failed for anything else (missing, not regular, a read
// error). Content is empty unless the file was read.
FileRead TryReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& content);

// The same as a yes or no.
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& content);

}  // namespace zb
