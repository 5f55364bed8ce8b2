#pragma once
// A named 2-D table of the device database as the core loads it: the first row
// (lowest y) holds the x axis from column "001" on, the column "y" of the
// other rows the y axis, the remaining cells the values.
#include "common/devicedb/SqlResult.h"

#include <vector>

namespace zb::test {

class LookupTable {
public:
    // From the rows of "SELECT * FROM <table> ORDER BY y".
    explicit LookupTable(const SqlResult& rows);

    const std::vector<double>& Xs() const { return m_xs; }
    const std::vector<double>& Ys() const { return m_ys; }
    double Cell(size_t yIndex, size_t xIndex) const { return m_cells.at(yIndex).at(xIndex); }

    // The values at x for every y, interpolated linearly between the two
    // columns around x; x must lie on the x axis.
    std::vector<double> ColumnAt(double x) const;

private:
    std::vector<double> m_xs;
    std::vector<double> m_ys;
    std::vector<std::vector<double>> m_cells;
};

}  // namespace zb::test
