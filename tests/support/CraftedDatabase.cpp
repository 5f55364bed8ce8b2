#include "support/CraftedDatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "support/FileContents.h"

namespace zb::test {
namespace {

constexpr size_t kFileHeaderBytes = 100;  // before page 1's own header
constexpr char kInteriorTablePage = 0x05;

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

uint32_t ReadBigEndian(const std::string& bytes, size_t at, size_t width)
{
    if (at + width > bytes.size())
        throw std::runtime_error("a page reference beyond the file");
    uint32_t value = 0;
    for (size_t k = 0; k < width; ++k)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
    return value;
}

void WriteBigEndian32(std::string& bytes, size_t at, uint32_t value)
{
    if (at + 4 > bytes.size())
        throw std::runtime_error("a page reference beyond the file");
    for (size_t k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>(value >> (8 * (3 - k)));
}

}  // namespace

void ShareTheFirstChild(const std::filesystem::path& file, const std::string& table)
{
    const uint32_t root = RootPage(file, table);
    if (root == 0)
        throw std::runtime_error("no table " + table + " in " + file.string());
    std::string bytes = ReadWholeFile(file);
    uint32_t pageSize = ReadBigEndian(bytes, 16, 2);
    if (pageSize == 1)
        pageSize = 65'536;
    const size_t page = size_t{root - 1} * pageSize;
    const size_t header = page + (root == 1 ? kFileHeaderBytes : 0);
    if (header >= bytes.size() || bytes[header] != kInteriorTablePage)
        throw std::runtime_error(table + " has no interior root page in " + file.string());
    // Cells of an interior page: a 4-byte child page and the key; the
    // right-most child stands in the page header.
    const uint32_t cells = ReadBigEndian(bytes, header + 3, 2);
    if (cells == 0)
        throw std::runtime_error(table + "'s root page has no cells");
    const auto cell = [&](uint32_t k) { return page + ReadBigEndian(bytes, header + 12 + 2 * k, 2); };
    const uint32_t first = ReadBigEndian(bytes, cell(0), 4);
    for (uint32_t k = 0; k < cells; ++k)
        WriteBigEndian32(bytes, cell(k), first);
    WriteBigEndian32(bytes, header + 8, first);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zb::test
