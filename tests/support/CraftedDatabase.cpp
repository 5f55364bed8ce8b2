/*
 * Edits SQLite database files at the byte level to build malformed table b-trees. The library is
 * used only to look up the table's root page number in sqlite_schema. The file is then read whole,
 * changed at page offsets computed from the header's page size, and written back.
 * ShareTheFirstChild rewrites every child pointer of an interior root page to its first child.
 * DeepenTable turns the root into the head of a chain of appended one-cell interior pages that
 * ends in an empty leaf, and updates the page count in the header.
 */
#include "support/CraftedDatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "support/FileContents.h"

namespace zb::test {
namespace {

// On page 1 the b-tree header starts after the 100-byte database header.
constexpr size_t kFileHeaderBytes = 100;  // before page 1's own header
// Page type bytes of the file format: 5 marks an interior table page, 13 a leaf table page.
constexpr char kInteriorTablePage = 0x05;
constexpr char kLeafTablePage = 0x0D;

// Returns 0 when the file or table is not found, and TableRoot turns that into an error. Finalize
// and close are reached on every path and accept null.
uint32_t RootPage(const std::filesystem::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    uint32_t root = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        root = static_cast<uint32_t>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return root;
}

// Reads an unsigned big-endian integer of width bytes. For example, bytes 0x10 0x00 at width 2
// read as 4096. A read past the end throws.
uint32_t ReadBigEndian(const std::string& bytes, size_t at, size_t width)
{
    if (at + width > bytes.size())
        throw std::runtime_error("a page reference beyond the file");
    uint32_t value = 0;
    for (size_t k = 0; k < width; ++k)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
    return value;
}

// Writes the low width bytes of value, most significant first. For example, 0x0FFB at width 2
// gives 0x0F then 0xFB.
void WriteBigEndian(std::string& bytes, size_t at, size_t width, uint32_t value)
{
    if (at + width > bytes.size())
        throw std::runtime_error("a page reference beyond the file");
    for (size_t k = 0; k < width; ++k)
        bytes[at + k] = static_cast<char>(value >> (8 * (width - 1 - k)));
}

void WriteBigEndian32(std::string& bytes, size_t at, uint32_t value)
{
    WriteBigEndian(bytes, at, 4, value);
}

// A page size of 65,536 does not fit the 2-byte field at offset 16, so the format stores it as 1.
uint32_t PageSize(const std::string& bytes)
{
    const uint32_t pageSize = ReadBigEndian(bytes, 16, 2);
    return pageSize == 1 ? 65'536 : pageSize;
}

uint32_t TableRoot(const std::filesystem::path& file, const std::string& table)
{
    const uint32_t root = RootPage(file, table);
    if (root == 0)
        throw std::runtime_error("no table " + table + " in " + file.string());
    return root;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A table page of no cells, or an interior one of one cell whose child is
// also its right child. Cell content ends where the usable part of the page
// ends (a content start of 0 stands for 65,536).
std::string TablePage(uint32_t pageSize, uint32_t usableSize, uint32_t child)
{
    // The page starts zeroed, so the first-freeblock pointer, the fragment count and a leaf's cell
    // count are all 0.
    std::string page(pageSize, '\0');
    if (child == 0) {
        page[0] = kLeafTablePage;
        // A leaf's cell content starts at the usable end. A usable size of 65,536 masks to 0,
        // which the format reads as 65,536.
        WriteBigEndian(page, 5, 2, usableSize & 0xFFFF);
        return page;
    }
    // The cell: the child's 4-byte number and the key 1 as a varint.
    const uint32_t cell = usableSize - 5;
    page[0] = kInteriorTablePage;
    // The interior page holds exactly one cell.
    WriteBigEndian(page, 3, 2, 1);
    // The cell fills the last 5 bytes of the usable part: for a usable size of 4096 it sits at
    // 4091, and content starts there.
    WriteBigEndian(page, 5, 2, cell);
    // The right-most child pointer at offset 8 names the same child as the cell.
    WriteBigEndian32(page, 8, child);
    // The cell pointer array follows the 12-byte interior header; its one entry points at the
    // cell.
    WriteBigEndian(page, 12, 2, cell);
    WriteBigEndian32(page, cell, child);
    // The key 1 fits in a single varint byte.
    page[cell + 4] = 1;
    return page;
}

}  // namespace

void ShareTheFirstChild(const std::filesystem::path& file, const std::string& table)
{
    const uint32_t root = TableRoot(file, table);
    std::string bytes = ReadWholeFile(file);
    const uint32_t pageSize = PageSize(bytes);
    // Pages are numbered from 1, so page 3 of 4096 bytes starts at byte 8192.
    const size_t page = size_t{root - 1} * pageSize;
    // On page 1 the b-tree header follows the database header.
    const size_t header = page + (root == 1 ? kFileHeaderBytes : 0);
    if (header >= bytes.size() || bytes[header] != kInteriorTablePage)
        throw std::runtime_error(table + " has no interior root page in " + file.string());
    // Cells of an interior page: a 4-byte child page and the key; the
    // right-most child stands in the page header.
    const uint32_t cells = ReadBigEndian(bytes, header + 3, 2);
    if (cells == 0)
        throw std::runtime_error(table + "'s root page has no cells");
    // Each cell's offset is relative to the page start and is read from the pointer array after
    // the 12-byte header. cell(k) is the file offset where that cell's child page number lies.
    const auto cell = [&](uint32_t k) { return page + ReadBigEndian(bytes, header + 12 + 2 * k, 2); };
    const uint32_t first = ReadBigEndian(bytes, cell(0), 4);
    for (uint32_t k = 0; k < cells; ++k)
        WriteBigEndian32(bytes, cell(k), first);
    // The right-most child at header offset 8 gets the same page, so all cells + 1 children point
    // at the first child.
    WriteBigEndian32(bytes, header + 8, first);
    WriteFile(file, bytes);
}

void DeepenTable(const std::filesystem::path& file, const std::string& table, uint32_t levels)
{
    const uint32_t root = TableRoot(file, table);
    std::string bytes = ReadWholeFile(file);
    const uint32_t pageSize = PageSize(bytes);
    const uint32_t usableSize = pageSize - static_cast<uint8_t>(bytes[20]);  // less the reserved bytes
    // The page count comes from the file size; a partial page at the end is not counted.
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
    // Page 1 is refused because TablePage writes no database header. A root past the end, or zero
    // levels, is refused as well.
    if (root == 1 || root > pages || levels == 0)
        throw std::runtime_error("cannot deepen " + table + " in " + file.string());
    // Appends zeroed pages. A 10-page file deepened by 3 grows to 13 pages, numbered 11 to 13.
    bytes.resize(size_t{pages + levels} * pageSize);
    const auto place = [&](uint32_t number, uint32_t child) {
        bytes.replace(size_t{number - 1} * pageSize, pageSize, TablePage(pageSize, usableSize, child));
    };
    // The chain runs root → 11 → 12 → 13 for that example, and 13 becomes the empty leaf. With one
    // level, the root points straight at the leaf. The table's former child pages are then
    // referenced by nothing.
    place(root, pages + 1);
    for (uint32_t number = pages + 1; number < pages + levels; ++number)
        place(number, number + 1);
    place(pages + levels, 0);
    WriteBigEndian32(bytes, 28, pages + levels);  // the page count in the file's header
    WriteFile(file, bytes);
}

}  // namespace zb::test
