// Whether a meter result has a valid flow, and what its rows and curves keep,
// over results shaped as the core gives them and as a saved project reads back.
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultTableThinning.h"
#include "framework/ApplicationTexts.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

struct Shape {
    double minValidFlow;
    double maxValidFlow;
    double chokedFlowLimit;
    double maxVelocityLimit;
    std::vector<double> flows;  // of every table
    std::vector<double> drops;  // bar
};

MeterResult Result(const Shape& shape)
{
    MeterResult result;
    result.m_meter = "TM Split 8 316L";
    result.m_minValidFlow = shape.minValidFlow;
    result.m_maxValidFlow = shape.maxValidFlow;
    result.m_chokedFlowLimit = shape.chokedFlowLimit;
    result.m_maxVelocityLimit = shape.maxVelocityLimit;
    const auto columns = static_cast<std::int32_t>(shape.flows.size());
    for (DataTable* table : {&result.m_pressureDropTable, &result.m_velocityTable, &result.m_errorTable}) {
        table->SetSize(columns, 2);
        for (std::int32_t c = 0; c < columns; ++c) {
            table->Cell(0, c) = shape.flows[static_cast<size_t>(c)];
            table->Cell(1, c) = table == &result.m_pressureDropTable ? shape.drops[static_cast<size_t>(c)] : 1.0 + c;
        }
    }
    return result;
}

CProjectData Project(double inletBar)
{
    CProjectData project;
    project.m_substance.pressure = zb::test::MakeUnitValue(inletBar, inletBar, "bar", 2);
    static_cast<UnitValue&>(project.m_maxFlow) = zb::test::MakeUnitValue(100.0, 100.0, "kg/h", 74);
    return project;
}

// The core's results of real runs (hydrogen at 0.5 bar gauge, syrup at 1 bar
// gauge, carbon dioxide at 0.25 bar absolute), and the same as a project saved
// in lb/h reads them back: the valid flows with six decimals, the rest whole.
struct Case {
    const char* what;
    double inletBar;
    Shape shape;
    bool valid;
};
const Case kCases[] = {
    {"too fast at its smallest flow: the core moves its first point below it",
     1.513,
     {13.0,
      3.8216039285720265,
      39.131313131313135,
      39.131313131313135,
      {3.8216039285720265, 39.131313131313135, 65.26262626262627},
      {0.0486607, 3.49139, 9.3428}},
     false},
    {"choked at its smallest flow",
     0.25,
     {13.0, 13.0, 13.0, 65.26262626262627, {13.0, 13.781893960769979, 65.26262626262627}, {0.121604, 0.135483, 2.59}},
     false},
    {"at the inlet pressure at its smallest flow",
     2.013,
     {11.0, 100.0, DBL_MAX, DBL_MAX, {11.0, 33.111111111111114, 55.222222222222229}, {14.7167, 25.5329, 32.9738}},
     false},
    {"only its second flow reaches the inlet pressure",
     2.013,
     {13.0, 100.0, DBL_MAX, DBL_MAX, {13.0, 39.131313131313135, 65.26262626262627}, {0.982493, 2.95774, 4.93343}},
     true},
    {"only its second flow is too fast",
     1.513,
     {13.0,
      13.0,
      39.131313131313135,
      39.131313131313135,
      {13.0, 39.131313131313135, 65.26262626262627},
      {0.0486607, 3.49139, 9.3428}},
     true},
    {"no limit",
     2.013,
     {36.0, 100.0, DBL_MAX, DBL_MAX, {36.0, 100.0, 180.72727272727272}, {0.470171, 1.30629, 2.3614}},
     true},
    {"saved: smallest flow read above its first flow at the inlet pressure",
     2.013,
     {24.250849, 220.0, DBL_MAX, DBL_MAX, {24.250848840336534, 72.997504590103915}, {14.7167, 25.5329}},
     false},
    {"saved: smallest flow read below its first flow at the inlet pressure",
     2.013,
     {24.250848, 220.0, DBL_MAX, DBL_MAX, {24.2508484, 72.997504590103915}, {14.7167, 25.5329}},
     false},
    {"saved: smallest flow read below its choked first flow",
     0.25,
     {28.660094,
      28.660094,
      28.660094084034085,
      143.87946221984788,
      {28.660094084034085, 30.384062, 143.87946221984788},
      {0.121604, 0.135483, 2.59}},
     false},
    {"saved: smallest flow read above its first flow, the second at the inlet pressure",
     2.013,
     {28.660095, 220.0, DBL_MAX, DBL_MAX, {28.6600948, 86.269778151940983}, {0.982493, 2.95774}},
     true},
    {"small flows in kg/s: only its second flow, alike at six decimals, is choked",
     2.013,
     {0.0000086111, 0.0000086111, 0.0000088, 0.0000088, {0.0000086111, 0.0000088, 0.000012}, {0.01, 0.011, 0.02}},
     true},
    {"saved by an older version: small smallest flow read below its choked first flow",
     2.013,
     {0.000009, 0.000009, 0.0000094, 0.0000094, {0.0000094, 0.0000112, 0.000012}, {0.01, 0.011, 0.02}},
     false},
    {"flows beyond a double in a tiny flow unit: the core marks them",
     2.013,
     {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, {-DBL_MAX, -DBL_MAX, -DBL_MAX}, {0.470171, 1.30629, 2.3614}},
     false},
    {"only its largest flow beyond a double",
     10.0,
     {36.0, DBL_MAX, DBL_MAX, DBL_MAX, {36.0, 100.0, 180.72727272727272}, {0.470171, 1.30629, 2.3614}},
     false},
    {"largest flow infinite",
     10.0,
     {36.0, HUGE_VAL, DBL_MAX, DBL_MAX, {36.0, 100.0, 180.72727272727272}, {0.470171, 1.30629, 2.3614}},
     false},
    {"smallest flow not a number",
     2.013,
     {NAN, 100.0, DBL_MAX, DBL_MAX, {36.0, 100.0, 180.72727272727272}, {0.470171, 1.30629, 2.3614}},
     false},
};

TEST(ResultCurvesTest, AMeterHasAValidFlowWhenItsSmallestFlowLiesBeforeEveryLimitAndItsRangeEndsAtOrAfterIt)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(HasValidFlow(Result(c.shape), Project(c.inletBar)), c.valid) << c.what;
    }
}

// A meter without valid flow has no row and no curve point in any table; a
// meter with one keeps its first point.
TEST(ResultCurvesTest, RowsAndCurvePointsStartAtTheFirstFlowOnlyWithAValidFlow)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const MeterResult result = Result(c.shape);
        const CProjectData project = Project(c.inletBar);
        const FlowLimits limits = ResultFlowLimits(result, project);
        const double firstFlow = c.shape.flows.front();
        const std::vector<double> rowsStart = c.valid ? std::vector<double>{firstFlow} : std::vector<double>{};
        for (const DataTable* table : {&result.m_pressureDropTable, &result.m_velocityTable, &result.m_errorTable}) {
            std::vector<double> x;
            std::vector<double> y;
            ThinTable(2, 100.0, *table, limits, x, y, 20);
            x.resize(std::min<size_t>(x.size(), 1));
            EXPECT_EQ(x, rowsStart);

            SimpleGraph graph;
            graph.MakeGraph(MeterGraphRequest(result, project, VELOCITY_GRAPH, 2, table, nullptr, "en"));
            ASSERT_EQ(graph.Curves().size(), 1u);
            EXPECT_EQ(graph.Curves()[0].front().y > -DBL_MAX, c.valid);
            for (const GraphPoint& point : graph.Curves()[0])
                EXPECT_TRUE(c.valid || point.y == -DBL_MAX) << point.x;
        }
        // The limits' markers stay where the core put them.
        EXPECT_EQ(limits.chokedFlow, c.shape.chokedFlowLimit);
        EXPECT_EQ(limits.maxVelocity, c.shape.maxVelocityLimit);
    }
}

// The range shows a meter's flows as they are, however small; an ordinary
// range as six decimals show it.
TEST(ResultCurvesTest, TheFlowRangeShowsSmallFlowsWithTheirDigits)
{
    const Shape ordinary{0.031, 1.5, DBL_MAX, DBL_MAX, {0.031, 1.5}, {0.01, 0.02}};
    const Shape inKgPerSecond{0.0000086111111111, 0.0005, DBL_MAX, DBL_MAX, {0.0000086111111111, 0.0005}, {0.01, 0.02}};
    const Shape tiny{0.00000036, 0.0000015, DBL_MAX, DBL_MAX, {0.00000036, 0.0000015}, {0.01, 0.02}};
    const CProjectData project = Project(2.013);
    const zb::TextService texts = ApplicationTexts();
    EXPECT_EQ(FlowRangeText(Result(ordinary), project, "kg/h", texts), "0.031 ... 1.5 kg/h");
    EXPECT_EQ(FlowRangeText(Result(inKgPerSecond), project, "kg/s", texts), "0.00000861111 ... 0.0005 kg/s");
    EXPECT_EQ(FlowRangeText(Result(tiny), project, {}, texts), "0.00000036 ... 0.0000015");
}

// A range is shown as numbers only where both its ends are numbers: a meter
// whose flows no double holds, or a table without a positive value (the
// details' DBL_MAX ... -DBL_MAX), has the words for no valid flow, never INF.
TEST(ResultCurvesTest, ARangeThatIsNoNumberShowsTheWordsForNoValidFlow)
{
    const zb::TextService texts = ApplicationTexts();
    const CProjectData project = Project(2.013);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const MeterResult result = Result(c.shape);
        const std::string range = FlowRangeText(result, project, "myflow", texts);
        EXPECT_EQ(range == "no valid flow", !HasValidFlow(result, project)) << range;
        EXPECT_EQ(range.find("INF"), std::string::npos) << range;
        EXPECT_EQ(range.find("NaN"), std::string::npos) << range;
    }
    const MeterResult valid = Result({36.0, 100.0, DBL_MAX, DBL_MAX, {36.0, 100.0}, {0.470171, 1.30629}});
    const struct {
        double low, high;
        const char* shown;
    } ranges[] = {
        {0.470171, 1.30629, "0.470171 ... 1.30629 bar"},
        {DBL_MAX, -DBL_MAX, "no valid flow"},
        {0.470171, HUGE_VAL, "no valid flow"},
        {NAN, 1.30629, "no valid flow"},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(ResultRangeText(valid, project, r.low, r.high, "bar", texts), r.shown) << r.low << " " << r.high;
}

}  // namespace
