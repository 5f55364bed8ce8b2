#include "modules/devicecalculation/TableLookup.h"

#include <limits>

#include "common/datatable/DataTable.h"

namespace zb {

namespace {

constexpr double NotFound = std::numeric_limits<double>::quiet_NaN();

bool IsUsable(const DataTable* table)
{
    return table && table->ColumnCount() >= 2 && table->RowCount() >= 2;
}

// A NaN stays NaN, which the table answers with 0 like any other miss.
double HoldWithin(double value, double first, double last)
{
    if (value < first)
        return first;
    if (value > last)
        return last;
    return value;
}

double HoldWithinXAxis(const DataTable& table, double x)
{
    return HoldWithin(x, table.Cell(0, 1), table.Cell(0, table.ColumnCount() - 1));
}

}  // namespace

double InterpolateWithin(const DataTable* table, double x, double y)
{
    if (!IsUsable(table))
        return NotFound;
    const double heldY = HoldWithin(y, table->Cell(1, 0), table->Cell(table->RowCount() - 1, 0));
    return table->Interpolate(HoldWithinXAxis(*table, x), heldY);
}

double ReverseInterpolateWithin(const DataTable* table, double x, double value)
{
    if (!IsUsable(table))
        return NotFound;
    const double heldX = HoldWithinXAxis(*table, x);
    // The column's end values at x: y exactly on the axis needs no arithmetic.
    const double lowest = table->Interpolate(heldX, table->Cell(1, 0));
    const double highest = table->Interpolate(heldX, table->Cell(table->RowCount() - 1, 0));
    return table->ReverseInterpolate(heldX, HoldWithin(value, lowest, highest));
}

}  // namespace zb
