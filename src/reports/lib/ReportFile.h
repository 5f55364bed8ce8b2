#pragma once
// Reading of template and picture files: only regular files, never more
// than a cap, and never blocking on a FIFO or a device.
#include <cstddef>
#include <string>

// The whole content of a regular file of at most maxBytes; false for anything
// else (missing, not regular, too large, a read error).
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content);
