#pragma once
// The pdf tests see only the fonts named here: a private fontconfig file lists
// the Liberation and URW folders and the committed fixtures, with its cache in
// the scratch tree. It is put in place before any test asks fontconfig.
#include "support/FileContents.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

std::filesystem::path FixtureFontDir();
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zb::test
