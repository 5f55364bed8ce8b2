/*
 * Implements DataTable's value semantics, its byte form and its two lookups. Serialize and
 * Deserialize write and read the header and the cells at fixed offsets through the little-endian
 * helpers, in the same row-by-row order that CellIndex uses. Interpolate and ReverseInterpolate
 * first find a bracket of axis positions, by bisection on a rising axis or by a linear scan on a
 * curve's values, and then blend the values with LinearAt. Moves and Clear keep a moved-from or
 * failed table at zero counts with no cells.
 */
#include "common/datatable/DataTable.h"

#include "common/datatable/LittleEndian.h"
#include "common/numbertext/FixedFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

namespace {

// The name field takes bytes 0 to 63, so the two counts follow at 64 and 68 and the cells start at
// HeaderSize (72), 8 bytes each.
constexpr std::size_t ColumnCountOffset = 64;
constexpr std::size_t RowCountOffset = 68;
constexpr std::size_t CellSize = 8;

// What a bracket does with a value below the first axis position.
enum class BelowFirst { TakeFirst, Fail };

// Axis positions around a looked-up value; lower equals upper when the value hits an axis value
// exactly or is clamped to the first position.
struct Bracket {
    std::int32_t lower;
    std::int32_t upper;
};

// The bracket whose upper end is position k, the first position (1 ..
// count-1) with t <= axis value; count when there is none.
std::optional<Bracket> BracketAt(std::int32_t k, std::int32_t count, double t, double a, BelowFirst belowFirst)
{
    // k equals count when no axis value reached t (t above them all, or NaN). Example: axis 10,
    // 20, 30 at positions 1..3 (count 4), t = 35 gives k = 4 and no bracket.
    if (k >= count)
        return std::nullopt;
    if (t == a)
        return Bracket{k, k};
    // With the same axis, t = 25 gives k = 3 and the bracket {2, 3}.
    if (k > 1)
        return Bracket{k - 1, k};
    // Only t below the first axis value gets here: with that axis, t = 5 gives {1, 1} for
    // TakeFirst and no bracket for Fail.
    if (belowFirst == BelowFirst::TakeFirst)
        return Bracket{1, 1};
    return std::nullopt;
}

// Finds the axis positions (1 .. count-1) around t. axisValue(k) gives the
// value at position k, which need not rise (a curve's values). A NaN never brackets.
template <typename AxisValue>
std::optional<Bracket> FindBracket(double t, std::int32_t count, AxisValue axisValue, BelowFirst belowFirst)
{
    // Position 0 holds the other axis, so the scan starts at 1.
    std::int32_t k = 1;
    while (k < count && !(t <= axisValue(k)))
        ++k;
    // The 0.0 is never compared: BracketAt returns before reading a when k equals count.
    return BracketAt(k, count, t, k < count ? axisValue(k) : 0.0, belowFirst);
}

// The same on an axis that rises, by bisection: the modules look up large
// charts for every curve point.
template <typename AxisValue>
std::optional<Bracket> FindBracketOnRisingAxis(double t, std::int32_t count, AxisValue axisValue, BelowFirst belowFirst)
{
    std::int32_t low = 1;
    // high = count stands for "no position reached"; the loop finds the lowest position with t <=
    // axis value, which matches the linear scan when the axis rises.
    std::int32_t high = count;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        // The negated test sends NaN up to count, so a NaN finds no bracket here either.
        if (!(t <= axisValue(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return BracketAt(low, count, t, low < count ? axisValue(low) : 0.0, belowFirst);
}

// The straight line through (t0, v0) and (t1, v1) at t, in the one operation
// order all lookups share, so that every caller rounds the same way.
double LinearAt(double t, double t0, double t1, double v0, double v1)
{
    // Example: t0 = 10, t1 = 20, v0 = 1, v1 = 3 and t = 15 give 1 + 5 x (-2 / -10) = 2. Callers
    // pass a single-position bracket on without calling this.
    return v0 + (t - t0) * ((v0 - v1) / (t0 - t1));
}

bool HasTerminatingZero(const std::uint8_t* nameField)
{
    // A byte form whose name field has no zero byte is refused.
    return std::memchr(nameField, 0, DataTable::NameFieldSize) != nullptr;
}

}  // namespace

DataTable::DataTable(DataTable&& other) noexcept
    : m_name(other.m_name),
      m_columnCount(other.m_columnCount),
      m_rowCount(other.m_rowCount),
      m_cells(std::move(other.m_cells))
{
    // Clearing other gives it zero counts, matching the cells it lost.
    other.Clear();
}

DataTable& DataTable::operator=(const DataTable& other)
{
    if (this != &other) {
        // Copying first leaves this table untouched if the copy throws; the noexcept move then
        // cannot fail.
        DataTable copy(other);  // all or nothing if the copy cannot allocate
        *this = std::move(copy);
    }
    return *this;
}

DataTable& DataTable::operator=(DataTable&& other) noexcept
{
    if (this != &other) {
        m_name = other.m_name;
        m_columnCount = other.m_columnCount;
        m_rowCount = other.m_rowCount;
        m_cells = std::move(other.m_cells);
        // Same reason as in the move constructor: other must not keep counts without cells.
        other.Clear();
    }
    return *this;
}

DataTable& DataTable::Assign(const DataTable& other)
{
    return *this = other;
}

void DataTable::Clear()
{
    m_name.fill('\0');
    m_columnCount = 0;
    m_rowCount = 0;
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<double>().swap(m_cells);
}

std::size_t DataTable::SerializedSize() const
{
    // Example: 3 columns and 2 rows give 72 + 8 x 6 = 120 bytes.
    return HeaderSize + CellSize * m_cells.size();
}

std::size_t DataTable::Serialize(std::uint8_t* buffer, std::size_t& size) const
{
    const std::size_t needed = SerializedSize();
    // A null or too small buffer turns the call into a size query: nothing is written, yet size
    // still receives the size needed.
    if (buffer != nullptr && size >= needed) {
        std::memcpy(buffer, m_name.data(), NameFieldSize);
        zb::StoreInt32LittleEndian(buffer + ColumnCountOffset, m_columnCount);
        zb::StoreInt32LittleEndian(buffer + RowCountOffset, m_rowCount);
        std::uint8_t* out = buffer + HeaderSize;
        for (const double cell : m_cells) {
            zb::StoreDoubleLittleEndian(out, cell);
            out += CellSize;
        }
    }
    size = needed;
    return needed;
}

std::size_t DataTable::Deserialize(const std::uint8_t* bytes, std::size_t& size)
{
    // Clearing first means every early return below leaves the table empty.
    Clear();
    const std::size_t available = size;
    size = 0;
    if (bytes == nullptr || available < HeaderSize || !HasTerminatingZero(bytes))
        return 0;

    const std::int32_t columnCount = zb::LoadInt32LittleEndian(bytes + ColumnCountOffset);
    const std::int32_t rowCount = zb::LoadInt32LittleEndian(bytes + RowCountOffset);
    if (columnCount < 0 || rowCount < 0)
        return 0;
    // Both factors are below 2^31, so the product cannot overflow; comparing
    // with what is there refuses a forged count before anything is allocated.
    const std::uint64_t cellCount = static_cast<std::uint64_t>(columnCount) * static_cast<std::uint64_t>(rowCount);
    // Example: 120 bytes leave (120 - 72) / 8 = 6 cells, so 3 x 2 is read and 3 x 3 refused. Bytes
    // beyond the cells are ignored.
    if (cellCount > (available - HeaderSize) / CellSize)
        return 0;

    // The cells are filled into a local vector and committed only after every check passed.
    std::vector<double> cells(static_cast<std::size_t>(cellCount));
    const std::uint8_t* in = bytes + HeaderSize;
    for (double& cell : cells) {
        cell = zb::LoadDoubleLittleEndian(in);
        in += CellSize;
    }

    // The whole 64-byte field is copied, including any bytes after the zero.
    std::memcpy(m_name.data(), bytes, NameFieldSize);
    m_columnCount = columnCount;
    m_rowCount = rowCount;
    m_cells = std::move(cells);
    size = SerializedSize();
    return size;
}

double DataTable::Interpolate(double x, double y) const
{
    // Without two rows and two columns there is no axis position to bracket
    // (and possibly no row 0 to read).
    if (m_rowCount < 2 || m_columnCount < 2)
        return 0.0;

    const auto xAxis = [this](std::int32_t column) { return Cell(0, column); };
    const auto yAxis = [this](std::int32_t row) { return Cell(row, 0); };
    // x below the first x value takes the first column, while y below the first y value gives 0.0.
    const std::optional<Bracket> columns = FindBracketOnRisingAxis(x, m_columnCount, xAxis, BelowFirst::TakeFirst);
    if (!columns)
        return 0.0;
    const std::optional<Bracket> rows = FindBracketOnRisingAxis(y, m_rowCount, yAxis, BelowFirst::Fail);
    if (!rows)
        return 0.0;

    // The value at y in one column: the row values taken as they are on an exact hit, otherwise
    // blended between the two bracketing rows.
    const auto valueInColumn = [&](std::int32_t column) {
        if (rows->lower == rows->upper)
            return Cell(rows->lower, column);
        return LinearAt(y, yAxis(rows->lower), yAxis(rows->upper), Cell(rows->lower, column),
                        Cell(rows->upper, column));
    };
    const double a = valueInColumn(columns->lower);
    const double b = columns->lower == columns->upper ? a : valueInColumn(columns->upper);
    // Equal column values come back as they are, which also covers the single-column bracket.
    if (a == b)
        return a;
    return LinearAt(x, xAxis(columns->lower), xAxis(columns->upper), a, b);
}

double DataTable::ReverseInterpolate(double x, double value) const
{
    if (m_rowCount < 2 || m_columnCount < 2)
        return 0.0;

    const auto xAxis = [this](std::int32_t column) { return Cell(0, column); };
    const auto yAxis = [this](std::int32_t row) { return Cell(row, 0); };
    const std::optional<Bracket> columns = FindBracketOnRisingAxis(x, m_columnCount, xAxis, BelowFirst::TakeFirst);
    if (!columns)
        return 0.0;

    // The table's column at x, computed per row on demand.
    const auto columnAtX = [&](std::int32_t row) {
        if (columns->lower == columns->upper)
            return Cell(row, columns->lower);
        return LinearAt(x, xAxis(columns->lower), xAxis(columns->upper), Cell(row, columns->lower),
                        Cell(row, columns->upper));
    };
    const std::optional<Bracket> rows = FindBracket(value, m_rowCount, columnAtX, BelowFirst::Fail);
    if (!rows)
        return 0.0;
    // With BelowFirst::Fail a single-row bracket means value hit a column value exactly.
    if (rows->lower == rows->upper)
        return yAxis(rows->lower);
    // The inverse blend: column values act as the axis and the y axis as the values. Example:
    // column values 2, 4, 8 at y 10, 20, 30 and value 6 give the bracket {2, 3} and 20 + 2 x (-10
    // / -4) = 25.
    return LinearAt(value, columnAtX(rows->lower), columnAtX(rows->upper), yAxis(rows->lower), yAxis(rows->upper));
}

void DataTable::SaveText(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out)
        return;
    for (std::int32_t row = 0; row < m_rowCount; ++row) {
        // A table with rows but no cells writes one empty line per row instead of calling Row,
        // whose CellIndex asserts that cells exist.
        if (!m_cells.empty()) {
            for (const double cell : Row(row))
                out << zb::FormatFixed(cell, 6) << ';';
        }
        out << '\n';
    }
}

std::string_view DataTable::Name() const
{
    // A field without a zero byte yields all 64 characters.
    const auto end = std::find(m_name.begin(), m_name.end(), '\0');
    return std::string_view(m_name.data(), static_cast<std::size_t>(end - m_name.begin()));
}

void DataTable::SetName(std::string_view name)
{
    m_name.fill('\0');
    // npos from find loses to the size, and MaxNameLength (63) keeps the last byte zero. Example:
    // a 100-character name keeps 63.
    const std::size_t length = std::min(name.find('\0'), std::min(name.size(), MaxNameLength));
    std::copy_n(name.begin(), length, m_name.begin());
}

void DataTable::SetSize(std::int32_t columnCount, std::int32_t rowCount)
{
    columnCount = std::max(columnCount, 0);
    rowCount = std::max(rowCount, 0);
    // The cells are allocated before any member changes, so a failed allocation leaves the table
    // as it was.
    std::vector<double> cells(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount));
    m_cells = std::move(cells);
    m_columnCount = columnCount;
    m_rowCount = rowCount;
}

std::span<double> DataTable::Row(std::int32_t row)
{
    // Row r starts at r x columns; CellIndex asserts that the row is in range and cells exist.
    return std::span<double>(m_cells).subspan(CellIndex(row, 0), static_cast<std::size_t>(m_columnCount));
}

std::span<const double> DataTable::Row(std::int32_t row) const
{
    return std::span<const double>(m_cells).subspan(CellIndex(row, 0), static_cast<std::size_t>(m_columnCount));
}
