/*
 * Builds an in-memory copy of a 2-D lookup table from the rows of a query ordered by y, and
 * interpolates one column out of it. The constructor splits the first row into the x axis and each
 * later row into one y value and its cells. So m_cells[i] lines up with m_ys[i], and its entries
 * line up with m_xs. ColumnAt's binary search relies on m_xs being sorted in ascending order.
 */
#include "common/devicedb/LookupTable.h"

#include <algorithm>
#include <stdexcept>

namespace zb::test {

LookupTable::LookupTable(const SqlResult& rows)
{
    // No rows means no axis row, and fewer than two columns means no x values; both are rejected
    // before front() is read.
    if (rows.rows.empty() || rows.columns.size() < 2)
        throw std::invalid_argument("a lookup table needs an axis row and an x column");
    // Cell 0 of the axis row sits in the y column and is dropped; the x values start at cell 1.
    const auto& axisRow = rows.rows.front();
    for (size_t c = 1; c < axisRow.size(); ++c)
        m_xs.push_back(axisRow[c].real);
    for (size_t r = 1; r < rows.rows.size(); ++r) {
        const auto& row = rows.rows[r];
        // The first cell of each later row is its y. A table with only the axis row yields empty y
        // and cell lists, and ColumnAt then returns an empty vector.
        m_ys.push_back(row.front().real);
        auto& cells = m_cells.emplace_back();
        for (size_t c = 1; c < row.size(); ++c)
            cells.push_back(row[c].real);
    }
}

std::vector<double> LookupTable::ColumnAt(double x) const
{
    // lower_bound gives the first x value not below x, which is the upper end of the bracket.
    const auto upper = std::lower_bound(m_xs.begin(), m_xs.end(), x);
    // Beyond the last x the search hits end; below the first it lands on begin with a larger
    // value. An x equal to the first value passes, because begin then matches exactly.
    if (upper == m_xs.end() || (upper == m_xs.begin() && x < *upper))
        throw std::out_of_range("x lies off the axis");
    const size_t high = static_cast<size_t>(upper - m_xs.begin());
    // On an exact hit both ends are the same column and no interpolation happens; otherwise the
    // bracket starts one column earlier.
    const size_t low = *upper == x ? high : high - 1;
    std::vector<double> column;
    for (const auto& cells : m_cells) {
        if (low == high) {
            column.push_back(cells[low]);
        } else {
            // For xs {1,2,4} and x = 3, high is 2 and low is 1, so share = (3-2)/(4-2) = 0.5.
            // Cells {10,20,40} then give 20 + 0.5*(40-20) = 30.
            const double share = (x - m_xs[low]) / (m_xs[high] - m_xs[low]);
            column.push_back(cells[low] + share * (cells[high] - cells[low]));
        }
    }
    return column;
}

}  // namespace zb::test
