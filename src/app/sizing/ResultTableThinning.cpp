/*
 * Both functions first cut the table at the first flow column that reaches a limit. ThinTable then
 * walks the remaining columns with an even step, lands once on the operating-flow column, adds the
 * last column if the step missed it and drops points whose printed value repeats. GetPositiveRange
 * scans the same columns of one row for its extremes above zero.
 */
#include "app/sizing/ResultTableThinning.h"

#include "common/numbertext/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace {

constexpr std::int32_t kUserMode = 1;

// The number of leading columns whose flow lies before every limit.
std::int32_t ColumnsBeforeLimits(const DataTable& table, const FlowLimits& limits)
{
    std::int32_t column = 0;
    while (column < table.ColumnCount() && IsBeforeFlowLimits(table.Cell(0, column), limits))
        ++column;
    return column;
}

// A grid may hold the operating flow, but for rounding, beside the column
// that stands for it; its row would print as that one's again.
bool IsOperatingFlowAgain(const DataTable& table, std::int32_t column, std::int32_t operating)
{
    return operating >= 0 && column != operating && IsOperatingFlow(table.Cell(0, column), table.Cell(0, operating));
}

std::string ValueText(double value)
{
    return value >= 0.0 ? ComputedNumberText(value) : std::string();
}

}  // namespace

void ThinTable(std::int32_t graphMode, double maxFlow, const DataTable& table, const FlowLimits& limits,
               std::vector<double>& x, std::vector<double>& y, std::int32_t maxPoints)
{
    x.clear();
    y.clear();
    if (table.RowCount() < 2)
        return;
    const std::int32_t columns = ColumnsBeforeLimits(table, limits);
    if (columns < 1)
        return;

    const std::int32_t operating = OperatingFlowColumn(table, columns, maxFlow);
    const std::int32_t last = graphMode == kUserMode && operating > 0 ? operating : columns - 1;
    // With last 40 and maxPoints 20 the quotient 39/20 = 1.95 rounds to step 2, visiting 0, 2,
    // ..., 40; with last 41 the quotient is 40/20 = 2, the step is 2 as well, and column 41 is
    // added after the loop.
    const double quotient = static_cast<double>(last - 1) / static_cast<double>(maxPoints < 1 ? 1 : maxPoints);
    const std::int32_t step = std::max<std::int32_t>(1, static_cast<std::int32_t>(quotient + 0.5));

    bool jumped = false;
    bool lastVisited = false;
    std::string keptText = "start";  // no value prints so
    for (std::int32_t column = 0; column <= last; column += step) {
        // The first column to reach or pass the operating column is replaced by it, and stepping
        // goes on from there: with step 3 and operating 7 the visits are 0, 3, 6, 7, 10, ...
        if (operating > 0 && operating != last && !jumped && column >= operating) {
            column = operating;
            jumped = true;
        }
        if (column == last)
            lastVisited = true;
        if (IsOperatingFlowAgain(table, column, operating))
            continue;
        std::string text = ValueText(table.Cell(1, column));
        // Points are compared by printed text, not by value, so neighbours whose values round
        // alike keep only the first; every negative value prints empty and so collapses likewise.
        if (text != keptText) {
            x.push_back(table.Cell(0, column));
            y.push_back(table.Cell(1, column));
            keptText = std::move(text);
        }
    }
    // A last column already visited was handled in the loop and is not added twice.
    if (!lastVisited && !IsOperatingFlowAgain(table, last, operating)) {
        x.push_back(table.Cell(0, last));
        y.push_back(table.Cell(1, last));
    }
}

void GetPositiveRange(const DataTable& table, std::int32_t row, const FlowLimits& limits, double& smallest,
                      double& largest)
{
    smallest = DBL_MAX;
    largest = -DBL_MAX;
    if (row < 0 || row >= table.RowCount())
        return;
    const std::int32_t columns = ColumnsBeforeLimits(table, limits);
    for (std::int32_t column = 0; column < columns; ++column) {
        const double value = table.Cell(row, column);
        if (value > 0.0) {
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
}
