#pragma once
// Which points of a result table a value table shows, and the range of the
// positive values of one curve. The meters page (data pane and details list)
// and the report variables both use them; they need no window.
#include "common/datatable/DataTable.h"
#include "common/graph/SimpleGraph.h"

#include <cstdint>
#include <vector>

// Picks at most about maxPoints points of a result table (flows in row 0,
// the curve in row 1) into x and y, which are emptied first. The table ends
// before the first flow at or above any limit. Mode 1 ("user") ends it at
// the column of the maximum flow (OperatingFlowColumn) when there is one
// before that; every mode visits that column and the last one, and no other
// column that holds the same flow but for rounding. A point whose
// value prints as the one kept before it is left out; negative values print
// as nothing. A table without columns or without row 1 gives empty lists.
void ThinTable(std::int32_t graphMode, double maxFlow, const DataTable& table, const FlowLimits& limits,
               std::vector<double>& x, std::vector<double>& y, std::int32_t maxPoints);

// The smallest and largest value above 0 in one row of the table, over the
// columns before the first flow at or above any limit; DBL_MAX and
// -DBL_MAX when there is none (or no such row).
void GetPositiveRange(const DataTable& table, std::int32_t row, const FlowLimits& limits, double& smallest,
                      double& largest);
