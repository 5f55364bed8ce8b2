/*
 * Tests ThinTable and GetPositiveRange on hand-built tables where column c holds the flow 10 * c.
 * Expected rows can therefore be written as column numbers, and each picked value is checked
 * against the column its flow names.
 */
#include "app/sizing/ResultTableThinning.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace {

// A result table with the flows 10 * column in row 0 and value(column) in row 1.
DataTable ResultTable(int columns, const std::function<double(int)>& value)
{
    // Row 0 holds flows and row 1 holds the curve, the two rows ThinTable and GetPositiveRange
    // read.
    DataTable table;
    table.SetSize(columns, 2);
    for (int c = 0; c < columns; ++c) {
        table.Cell(0, c) = 10.0 * c;
        table.Cell(1, c) = value(c);
    }
    return table;
}

std::vector<double> Flows(std::initializer_list<int> columns)
{
    // Uses the same 10 * c as ResultTable, so an exact EXPECT_EQ on the flows holds.
    std::vector<double> flows;
    for (int c : columns)
        flows.push_back(10.0 * c);
    return flows;
}

TEST(ResultTableThinningTest, PicksThePointsOfATable)
{
    // Every column prints differently, so no point is dropped as a repeated text.
    const auto distinct = [](int c) { return 1.0 + c; };
    struct Case {
        const char* name;
        DataTable table;
        int mode;
        double maxFlow;
        int points;
        std::vector<double> flows;
        // DBL_MAX means no limit, so cases that omit these trailing fields run without limits.
        double choked = DBL_MAX;
        double velocity = DBL_MAX;
        double inletPressure = DBL_MAX;
    };
    // A flow at or above any limit has no value: the walk ends before it,
    // whichever limit comes first, and a later operating point is not visited.
    const DataTable limited = ResultTable(101, distinct);
    // With 370 in mode 2, column 37 is inserted among every fifth column. 370.3 is off by about
    // 0.0008 of it and still counts, while 371 is not. Limits in `limited`: a velocity limit of
    // 100 equals column 10, so the rows end at 9. Choked flow 95 falls between 90 and 100, so the
    // rows also end at 9. An inlet limit of 90 equals column 9, so the rows end at 8.
    const Case cases[] = {
        {"101 columns, nominal, operating point in column 37", ResultTable(101, distinct), 2, 370.0, 20,
         Flows({0, 5, 10, 15, 20, 25, 30, 35, 37, 42, 47, 52, 57, 62, 67, 72, 77, 82, 87, 92, 97, 100})},
        {"within a thousandth counts as the operating point", ResultTable(101, distinct), 2, 370.3, 20,
         Flows({0, 5, 10, 15, 20, 25, 30, 35, 37, 42, 47, 52, 57, 62, 67, 72, 77, 82, 87, 92, 97, 100})},
        {"user mode ends at the operating point", ResultTable(101, distinct), 1, 370.0, 20,
         Flows({0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 37})},
        {"user mode without an operating point shows everything", ResultTable(101, distinct), 1, 371.0, 20,
         Flows({0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100})},
        {"a zero maximum flow has no operating point", ResultTable(11, distinct), 1, 0.0, 20,
         Flows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"one column", ResultTable(1, distinct), 2, 0.0, 20, Flows({0})},
        {"repeated texts are dropped", ResultTable(6, [](int c) { return c < 3 ? 1.0 : 2.0; }), 2, 0.0, 20,
         Flows({0, 3})},
        {"small values are told apart by their digits", ResultTable(6, [](int c) { return 1e-7 * (1 + c / 3); }), 2,
         0.0, 20, Flows({0, 3})},
        {"a negative run keeps its first point",
         ResultTable(8, [](int c) { return c >= 2 && c <= 5 ? -1.0 - c : 1.0 + c; }), 2, 0.0, 20,
         Flows({0, 1, 2, 6, 7})},
        {"the last column is kept whatever its text", ResultTable(8, [](int c) { return c < 5 ? 1.0 + c : 9.0; }), 2,
         0.0, 3, Flows({0, 2, 4, 6, 7})},
        {"velocity limit on a grid flow", limited, 2, 0.0, 20, Flows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), DBL_MAX, 100.0},
        {"choked flow between grid flows", limited, 2, 0.0, 20, Flows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 95.0, 400.0},
        {"operating point beyond a limit", limited, 1, 500.0, 20, Flows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), DBL_MAX, 95.0},
        {"operating point before a limit", limited, 1, 50.0, 20, Flows({0, 1, 2, 3, 4, 5}), 95.0},
        {"limit at the first flow", limited, 2, 0.0, 20, {}, 0.0},
        {"inlet-pressure limit before the others", limited, 2, 0.0, 20, Flows({0, 1, 2, 3, 4, 5, 6, 7, 8}), 95.0, 400.0,
         90.0},
    };
    for (const Case& c : cases) {
        // The outputs are pre-filled so that stale entries would show if ThinTable did not clear
        // them.
        std::vector<double> x = {99.0}, y = {99.0};
        ThinTable(c.mode, c.maxFlow, c.table, {c.choked, c.velocity, c.inletPressure}, x, y, c.points);
        EXPECT_EQ(x, c.flows) << c.name;
        ASSERT_EQ(y.size(), x.size()) << c.name;
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_EQ(y[i], c.table.Cell(1, static_cast<int>(x[i] / 10.0))) << c.name << " point " << i;
    }
}

// The core gives 380 lb/h back as 380.00000000000006, and its grid may hold
// a flow within a thousandth below: the rows end at, or visit, the former.
TEST(ResultTableThinningTest, TheOperatingPointIsTheFlowThatIsItButForRounding)
{
    DataTable table = ResultTable(101, [](int c) { return 1.0 + c; });
    // 379.8 is close to 380 but is not the operating point; the column holding the core's rounded
    // 380 is.
    table.Cell(0, 37) = 379.8;
    table.Cell(0, 38) = 380.00000000000006;
    for (const int mode : {1, 2}) {
        std::vector<double> x, y;
        ThinTable(mode, 380.0, table, {}, x, y, 20);
        EXPECT_THAT(x, testing::Contains(table.Cell(0, 38))) << mode;
        EXPECT_THAT(x, testing::Not(testing::Contains(379.8))) << mode;
        if (mode == 1) {
            // Mode 1 ends the rows at the operating point, so it must be last.
            EXPECT_EQ(x.back(), table.Cell(0, 38));
        }
    }
}

// An older result's grid may hold a flow a rounding step from the operating
// flow beside the operating flow itself, with a value a hair apart: the two
// would print as one row twice, so only the first is shown, in every mode,
// also where they end the table.
TEST(ResultTableThinningTest, TheOperatingFlowIsShownOnce)
{
    const struct {
        const char* name;
        int column;
        double maxFlow;
    } cases[] = {{"inside the table", 37, 370.0}, {"at its end", 99, 990.0}};
    for (const auto& c : cases) {
        DataTable table = ResultTable(101, [](int column) { return 1.0 + column; });
        // The column after the operating column gets a flow a rounding step above it and a value
        // 1e-9 higher. For case 37, column 38 holds 370 * (1 + 2e-16).
        table.Cell(0, c.column + 1) = c.maxFlow * (1 + 2e-16);
        table.Cell(1, c.column + 1) = table.Cell(1, c.column) + 1e-9;
        // Later columns shift down one grid step (column 39 holds 380), so the grid continues
        // after the near-duplicate.
        for (int column = c.column + 2; column < 101; ++column)
            table.Cell(0, column) = 10.0 * (column - 1);
        for (const int mode : {1, 2}) {
            for (const int points : {20, 200}) {
                std::vector<double> x, y;
                ThinTable(mode, c.maxFlow, table, {}, x, y, points);
                const auto shown =
                    std::count_if(x.begin(), x.end(), [&](double flow) { return std::fabs(flow - c.maxFlow) < 1e-9; });
                EXPECT_EQ(shown, 1) << c.name << ", mode " << mode << ", " << points << " points";
            }
        }
    }
}

TEST(ResultTableThinningTest, TablesWithoutTheTwoRowsGiveEmptyLists)
{
    // tables[0] is left default-constructed.
    DataTable tables[3];
    tables[1].SetSize(0, 2);  // rows but no columns
    tables[2].SetSize(10, 1);  // flows but no curve
    for (const DataTable& table : tables) {
        std::vector<double> x = {1.0}, y = {1.0};
        ThinTable(2, 100.0, table, {}, x, y, 20);
        EXPECT_TRUE(x.empty());
        EXPECT_TRUE(y.empty());
    }
}

TEST(ResultTableThinningTest, PositiveRangeOfARow)
{
    // Negatives are skipped: 0.5 is the smallest positive value and 2.5 the largest.
    DataTable table = ResultTable(5, [](int c) { return c - 1.5; });  // -1.5 -0.5 0.5 1.5 2.5
    double smallest = 0, largest = 0;
    GetPositiveRange(table, 1, {}, smallest, largest);
    EXPECT_EQ(smallest, 0.5);
    EXPECT_EQ(largest, 2.5);

    const DataTable negative = ResultTable(3, [](int) { return -1.0; });
    // Row 2 and row -1 do not exist and, like an all-negative row, leave smallest DBL_MAX and
    // largest -DBL_MAX.
    for (int row : {1, 2, -1}) {
        GetPositiveRange(negative, row, {}, smallest, largest);
        EXPECT_EQ(smallest, DBL_MAX);
        EXPECT_EQ(largest, -DBL_MAX);
    }
}

// The range covers only the flows before every limit.
TEST(ResultTableThinningTest, PositiveRangeEndsBeforeTheFlowLimits)
{
    const DataTable table = ResultTable(101, [](int c) { return 1.0 + c; });
    double smallest = 0, largest = 0;
    // Choked flow 95 stops the walk after flow 90 (column 9, value 10).
    GetPositiveRange(table, 1, {95.0, 400.0}, smallest, largest);
    EXPECT_EQ(smallest, 1.0);
    EXPECT_EQ(largest, 10.0);
    // An inlet limit of 50 stops it after flow 40, value 5.
    GetPositiveRange(table, 1, {DBL_MAX, DBL_MAX, 50.0}, smallest, largest);
    EXPECT_EQ(largest, 5.0);
    // A velocity limit of 0 is reached at the first flow, so nothing is counted.
    GetPositiveRange(table, 1, {DBL_MAX, 0.0}, smallest, largest);
    EXPECT_EQ(smallest, DBL_MAX);
    EXPECT_EQ(largest, -DBL_MAX);
}

}  // namespace
