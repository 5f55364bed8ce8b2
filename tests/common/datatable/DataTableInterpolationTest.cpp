#include "common/datatable/DataTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Lookup layout: x axis in row 0 from column 1, y axis in column 0 from row 1.
DataTable LookupTable(const std::vector<double>& xAxis, const std::vector<double>& yAxis,
                      double (*value)(double x, double y))
{
    DataTable table;
    table.SetName("Lookup");
    table.SetSize(static_cast<std::int32_t>(xAxis.size() + 1), static_cast<std::int32_t>(yAxis.size() + 1));
    for (std::size_t c = 0; c < xAxis.size(); ++c)
        table.Cell(0, static_cast<std::int32_t>(c + 1)) = xAxis[c];
    for (std::size_t r = 0; r < yAxis.size(); ++r) {
        table.Cell(static_cast<std::int32_t>(r + 1), 0) = yAxis[r];
        for (std::size_t c = 0; c < xAxis.size(); ++c)
            table.Cell(static_cast<std::int32_t>(r + 1), static_cast<std::int32_t>(c + 1)) = value(xAxis[c], yAxis[r]);
    }
    return table;
}

double Product(double x, double y)
{
    return x * y;
}

// x axis 1, 2, 3; y axis 10, 20; values x * y.
DataTable ProductTable()
{
    return LookupTable({1.0, 2.0, 3.0}, {10.0, 20.0}, Product);
}

struct Point {
    double x;
    double y;
    double expected;
};

TEST(DataTableInterpolate, InsideOnAndOffTheTable)
{
    const DataTable table = ProductTable();
    const Point points[] = {
        {2.5, 15.0, 37.5},  // inside a cell
        {2.0, 20.0, 40.0},  // on both axes
        {1.0, 10.0, 10.0},  // first corner
        {3.0, 20.0, 60.0},  // last corner
        {1.5, 20.0, 30.0},  // on the y axis only
        {3.0, 12.5, 37.5},  // on the last x value
        {0.5, 15.0, 15.0},  // below the first x: first column, interpolated in y
        {-1e9, 20.0, 20.0}, {3.5, 15.0, 0.0},  // above the last x
        {2.0, 5.0, 0.0},  // below the first y
        {2.0, 25.0, 0.0},  // above the last y
        {NaN, 15.0, 0.0},   {2.0, NaN, 0.0},  {Inf, 15.0, 0.0}, {-Inf, 15.0, 15.0},  // still below the first x
    };
    for (const Point& p : points)
        EXPECT_EQ(table.Interpolate(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
}

TEST(DataTableInterpolate, IsBilinearOverSeveralCells)
{
    // x * y + 2x - y is bilinear, so every cell reproduces it up to rounding.
    const DataTable table =
        LookupTable({0.5, 1.0, 4.0, 10.0}, {-3.0, 0.0, 2.0, 7.0}, [](double x, double y) { return x * y + 2 * x - y; });
    for (double x = 0.5; x <= 10.0; x += 0.37) {
        for (double y = -3.0; y <= 7.0; y += 0.41)
            EXPECT_NEAR(table.Interpolate(x, y), x * y + 2 * x - y, 1e-12) << "at (" << x << ", " << y << ")";
    }
}

TEST(DataTableInterpolate, ValuesOnTheAxesNeedNoNeighbours)
{
    // Infinite neighbours would poison any arithmetic; exact hits never touch them.
    DataTable table = ProductTable();
    table.Cell(1, 1) = Inf;
    table.Cell(1, 3) = -Inf;
    table.Cell(2, 1) = NaN;
    EXPECT_EQ(table.Interpolate(2.0, 20.0), 40.0);
    EXPECT_EQ(table.Interpolate(2.0, 10.0), 20.0);
    EXPECT_TRUE(std::isnan(table.Interpolate(1.5, 20.0)));
}

TEST(DataTableInterpolate, TablesWithoutTwoRowsAndColumnsAnswerZero)
{
    struct Size {
        std::int32_t columns;
        std::int32_t rows;
    };
    for (const Size size : {Size{1, 1}, Size{1, 5}, Size{5, 1}, Size{0, 3}, Size{3, 0}, Size{0, 0}}) {
        DataTable table;
        table.SetSize(size.columns, size.rows);
        EXPECT_EQ(table.Interpolate(0.0, 0.0), 0.0) << size.columns << " x " << size.rows;
        EXPECT_EQ(table.ReverseInterpolate(0.0, 0.0), 0.0) << size.columns << " x " << size.rows;
    }
}

TEST(DataTableReverseInterpolate, FindsTheYWhereTheColumnReachesTheValue)
{
    const DataTable table = ProductTable();
    const Point points[] = {
        // {x, value, expected y}
        {2.0, 30.0, 15.0}, {2.0, 40.0, 20.0},  // exactly the last value of the column
        {2.0, 20.0, 10.0},  // exactly the first value
        {2.5, 37.5, 15.0},  // column interpolated between x = 2 and 3
        {0.5, 15.0, 15.0},  // below the first x: the first column
        {2.0, 10.0, 0.0},  // below the column's first value
        {2.0, 50.0, 0.0},  // above its last value
        {3.5, 30.0, 0.0},  // above the last x
        {NaN, 30.0, 0.0},  {2.0, NaN, 0.0},
    };
    for (const Point& p : points)
        EXPECT_EQ(table.ReverseInterpolate(p.x, p.y), p.expected) << "x " << p.x << ", value " << p.y;
}

TEST(DataTableReverseInterpolate, UndoesInterpolate)
{
    const DataTable table =
        LookupTable({1.0, 2.0, 5.0, 9.0}, {0.1, 0.4, 1.0, 3.0}, [](double x, double y) { return x * y + y; });
    for (double x = 1.0; x <= 9.0; x += 0.5) {
        for (double y = 0.1; y <= 3.0; y += 0.1)
            EXPECT_NEAR(table.ReverseInterpolate(x, table.Interpolate(x, y)), y, 1e-12)
                << "at (" << x << ", " << y << ")";
    }
}

}  // namespace
