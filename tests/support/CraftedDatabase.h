#pragma once
// Database files changed byte by byte as a crafted file would be, for the
// tests that show such a file is refused.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zb::test {

// Points every child of the table's root page at its first child: a scan of
// the table then meets the first child's rows once for each child, and the
// other children's pages are left unused. The table must span several pages
// (its root is an interior page); throws otherwise.
void ShareTheFirstChild(const std::filesystem::path& file, const std::string& table);

// Makes the table's b-tree that many interior pages deep: its root and the
// pages appended to the file each hold one cell, whose child is also the
// page's right child, the next page; the last page appended is an empty
// leaf. The file grows by that many pages. The table's root must not be page
// 1; throws otherwise.
void DeepenTable(const std::filesystem::path& file, const std::string& table, uint32_t levels);

}  // namespace zb::test
