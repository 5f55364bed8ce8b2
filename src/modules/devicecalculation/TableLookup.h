#pragma once
// Lookups in the named coefficient tables that stay inside the table: a
// coordinate beyond an axis is taken at that axis's end value, so a point
// beyond the charted range keeps the last charted coefficient instead of
// dropping to 0. A missing table, or one without two rows and two columns,
// answers NaN, which leaves the points that need it without a value.
class DataTable;

namespace zb {

// DataTable::Interpolate with x and y held within the table's axes.
double InterpolateWithin(const DataTable* table, double x, double y);

// DataTable::ReverseInterpolate with x held within the x axis and the value
// held within the table's column at x (the column rises with the row).
double ReverseInterpolateWithin(const DataTable* table, double x, double value);

}  // namespace zb
