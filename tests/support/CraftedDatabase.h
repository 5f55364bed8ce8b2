#pragma once
// Database files changed byte by byte as a crafted file would be, for the
// tests that show such a file is refused.
#include <filesystem>
#include <string>

namespace zb::test {

// Points every child of the table's root page at its first child: a scan of
// the table then meets the first child's rows once for each child, and the
// other children's pages are left unused. The table must span several pages
// (its root is an interior page); throws otherwise.
void ShareTheFirstChild(const std::filesystem::path& file, const std::string& table);

}  // namespace zb::test
