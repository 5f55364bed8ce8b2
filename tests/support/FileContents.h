#pragma once
// A whole file read at once, for comparing what a test wrote or a program left.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadWholeFileBytes(const std::filesystem::path& path);

}  // namespace zb::test
