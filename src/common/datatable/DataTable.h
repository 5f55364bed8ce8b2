#pragma once
// A named two-dimensional table of doubles with one byte form shared by every
// deliverable:
//
//   offset 0   64 bytes  name field (zero-terminated text, zero-filled after it)
//   offset 64  int32     column count
//   offset 68  int32     row count
//   offset 72  doubles   rows x columns cells, row by row
//
// All little-endian; 72 + 8 x rows x columns bytes in all.
//
// Two layouts are in use. Lookup tables keep the x axis in row 0 from column 1
// on, the y axis in column 0 from row 1 on and the values in the other cells;
// result tables keep the x values in row 0 (every column) and one curve per
// further row.
//
// The table is a value type: copies are deep, a moved-from table is empty.
// Cells exist exactly when both counts are above 0; a table read from a byte
// form with rows 0 may still carry a column count (and the reverse).
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

class DataTable {
public:
    static constexpr std::size_t NameFieldSize = 64;
    static constexpr std::size_t MaxNameLength = NameFieldSize - 1;
    static constexpr std::size_t HeaderSize = 72;

    DataTable() = default;
    DataTable(const DataTable& other) = default;
    DataTable(DataTable&& other) noexcept;
    DataTable& operator=(const DataTable& other);
    DataTable& operator=(DataTable&& other) noexcept;
    ~DataTable() = default;

    // Makes this table a deep copy of other (a no-op for itself).
    DataTable& Assign(const DataTable& other);

    // Empty name, both counts 0, no cells.
    void Clear();

    // The size of the byte form goes into size (and is returned); the form is
    // written only when buffer is not null and size was at least that large.
    std::size_t Serialize(std::uint8_t* buffer, std::size_t& size) const;

    // Replaces this table with the one in bytes. In: size = bytes available;
    // out (and returned): bytes read, 0 when the form is missing, short or
    // malformed, in which case the table is left empty.
    std::size_t Deserialize(const std::uint8_t* bytes, std::size_t& size);

    // Bilinear interpolation in the lookup layout (both axes rise); 0.0 off the
    // table except for x below the first x value, which takes the first column unchanged.
    double Interpolate(double x, double y) const;

    // The y at which the table, taken at x, reaches value (the column is
    // assumed to rise with the row); 0.0 when it does not.
    double ReverseInterpolate(double x, double value) const;

    // Writes every row as "%f;" cells with '.' as decimal point, one line per
    // row. A file that cannot be created is silently skipped.
    void SaveText(const std::filesystem::path& path) const;

    // The name is cut to MaxNameLength characters.
    std::string_view Name() const;
    void SetName(std::string_view name);

    std::int32_t ColumnCount() const { return m_columnCount; }
    std::int32_t RowCount() const { return m_rowCount; }

    // Sets both counts (negative counts are taken as 0) and gives the table
    // zero-filled cells; previous cells are dropped, the name is kept.
    void SetSize(std::int32_t columnCount, std::int32_t rowCount);

    // Cell access by row and column, both counted from 0; must be in range.
    double& Cell(std::int32_t row, std::int32_t column) { return m_cells[CellIndex(row, column)]; }
    double Cell(std::int32_t row, std::int32_t column) const { return m_cells[CellIndex(row, column)]; }
    std::span<double> Row(std::int32_t row);
    std::span<const double> Row(std::int32_t row) const;

    // Size of the byte form: HeaderSize + 8 x rows x columns.
    std::size_t SerializedSize() const;

private:
    std::size_t CellIndex(std::int32_t row, std::int32_t column) const
    {
        assert(row >= 0 && row < m_rowCount && column >= 0 && column < m_columnCount && !m_cells.empty());
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columnCount) +
            static_cast<std::size_t>(column);
    }

    std::array<char, NameFieldSize> m_name{};
    std::int32_t m_columnCount = 0;
    std::int32_t m_rowCount = 0;
    std::vector<double> m_cells;
};
