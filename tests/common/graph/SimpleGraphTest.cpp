#include "common/graph/SimpleGraph.h"
#include "common/graph/CGraphRenderer.h"
#include "common/graph/GraphCaption.h"
#include "common/graph/GraphTestSupport.h"
#include "common/graph/GraphTextMeasure.h"
#include "common/graph/GraphTexts.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using zb::test::MakeResultTable;

double Velocity(double flow)
{
    return flow * 0.01;
}

double Error(double flow)
{
    return flow > 0 ? 0.1 + 20.0 / flow : 5.0;
}

// Rising with the square of the flow, with a step of 0.5 bar where the flow
// turns turbulent at 500.
double PressureDrop(double flow)
{
    const double square = 10.0 * (flow / 1000) * (flow / 1000);
    return flow < 500 ? square : square + 0.5;
}

GraphRequest Request(int32_t type, const DataTable& table, int32_t mode = 2)
{
    GraphRequest request;
    request.type = type;
    request.mode = mode;
    request.values = &table;
    request.database = &zb::test::SampleDatabase();
    request.flowUnit = "kg/h";
    request.velocityUnit = "m/s";
    request.pressureDropUnit = "bar";
    request.titleArgument = "ZB 25";
    request.language = "en";
    request.operatingFlow = 600;
    return request;
}

std::vector<const GraphText*> TextsInFont(const CGraphPicture& picture, uint8_t font)
{
    std::vector<const GraphText*> texts;
    for (const GraphText& text : picture.Texts()) {
        if (text.font == font)
            texts.push_back(&text);
    }
    return texts;
}

std::vector<const GraphLine*> LinesOfColor(const CGraphPicture& picture, zb::COLORREF color)
{
    std::vector<const GraphLine*> lines;
    for (const GraphLine& line : picture.Lines()) {
        if (line.color == color)
            lines.push_back(&line);
    }
    return lines;
}

bool HasText(const CGraphPicture& picture, const std::string& text)
{
    return std::any_of(picture.Texts().begin(), picture.Texts().end(),
                       [&](const GraphText& t) { return t.text == text; });
}

int32_t WidthInScaleFont(const std::string& text)
{
    CGraphPicture picture;
    picture.SetFontHeight(4, 14);
    return picture.GetTextExtent({text, 0, 0, 0, 4, 0, 0}).cx;
}

TEST(SimpleGraph, TickStepsAreOneToTenTimesAPowerOfTen)
{
    struct Case {
        double lo, hi, divisor;
        double step, newLo, newHi;
    };
    const Case cases[] = {
        {0, 1000, 1, 100, 0, 1000},
        {0, 630, 1, 60, 0, 660},
        {-2.5, 2.5, 1, 0.5, -2.5, 2.5},
        {0, 0, 1, 0, 0, 0},
        {0, 6300, 10, 600, 0, 6600},
        {-3, 47, 1, 5, -5, 50},
        {0, 2, 1, 0.2, 0, 2},
        // A top a hair above a whole step goes up to the next step.
        {0, 0.100037, 1, 0.01, 0, 0.11},
        {0, 0.450257, 1, 0.05, 0, 0.5},
        {0, 0.0200122, 1, 0.002, 0, 0.022},
        {0, 1000.37, 1, 100, 0, 1100},
        {0, 1e308, 1e-10, 0, 0, 1e308},
        // A range end that rounding to the step would take past the doubles stays as it is.
        {0, 1.7e308, 1, 2e307, 0, 1.7e308},
        {-1.7e308, 0, 1, 2e307, -1.7e308, 0},
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi;
        EXPECT_NEAR(SimpleGraph::CalcTickStep(lo, hi, c.divisor), c.step, 1e-12 * std::max(1.0, c.step)) << c.hi;
        EXPECT_NEAR(lo, c.newLo, 1e-12 * std::max(1.0, std::fabs(c.newLo))) << c.hi;
        EXPECT_NEAR(hi, c.newHi, 1e-9 * std::max(1.0, std::fabs(c.newHi))) << c.hi;
    }
}

// Steps that do not add up exactly in binary give no doubled last tick.
TEST(SimpleGraph, TicksEndOnceAtTheRangeEnd)
{
    const DataTable table = MakeResultTable(0, 840, 85, {Velocity});
    SimpleGraph graph;
    graph.MakeGraph(Request(VELOCITY_GRAPH, table));
    graph.Draw();
    EXPECT_DOUBLE_EQ(graph.YMax(), 8.8);
    ASSERT_EQ(graph.YTicks().size(), 12u);
    EXPECT_NEAR(graph.YTicks()[10], 8.0, 1e-12);
    EXPECT_EQ(graph.YTicks()[11], 8.8);
}

TEST(SimpleGraph, AxisNumbersDropTrailingZeros)
{
    struct Case {
        double value;
        int32_t decimals;
        char separator;
        const char* text;
        int32_t decimalsOut;  // -7: left unchanged
    };
    const Case cases[] = {
        {3.0, -1, '.', "3", 0},
        {2.5, -1, '.', "2.5", 1},
        {1e-9, -1, '.', "0.000000001", 9},  // a tick of a tiny range is no 0
        {3.0000000000000004e-7, -1, ',', "0,0000003", 7},
        {-0.25, -1, '.', "-0.25", 2},
        {1234.5678, -1, ',', "1234,5678", 4},
        {1.5, 2, '.', "1.50", -7},
        {-2.0, 1, '.', "-2.0", -7},
        {0.0, 3, ',', "0,000", -7},
        {-INFINITY, -1, '.', "-INF", -7},
        {INFINITY, 2, '.', "INF", -7},
        {NAN, -1, '.', "NaN", -7},
    };
    for (const Case& c : cases) {
        int32_t decimals = -7;
        EXPECT_EQ(SimpleGraph::FormatAxisNumber(c.value, c.decimals, &decimals, c.separator), c.text) << c.text;
        EXPECT_EQ(decimals, c.decimalsOut) << c.text;
    }
}

TEST(SimpleGraph, DefaultModeFollowsKindAndFlag)
{
    EXPECT_EQ(GetDefaultGraphMode(VELOCITY_GRAPH, 1), 1);
    EXPECT_EQ(GetDefaultGraphMode(PRESSUREDROP_GRAPH, -1), 1);
    EXPECT_EQ(GetDefaultGraphMode(ERROR_GRAPH, 1), 2);
    EXPECT_EQ(GetDefaultGraphMode(VELOCITY_GRAPH, 0), 2);
}

TEST(SimpleGraph, CaptionsTakeOneArgumentWhateverTheText)
{
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"Flow [%s]", "Flow [kg/h]"},         {"Measuring error [%%]", "Measuring error [%]"},
        {"%d %s %s %n %", "%d kg/h %s %n %"}, {"%s%s", "kg/h%s"},
        {"no argument", "no argument"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::FormatCaption(c.format, "kg/h"), c.text) << c.format;
}

// Database texts with stray conversions reach the picture as plain text.
TEST(SimpleGraph, HostileDatabaseTextsAreShownNotFormatted)
{
    const auto database =
        zb::test::DatabaseWithTexts({{3, "Flow %d %s %s %n"}, {8, "%s%s%s%s"}, {9, "100%"}, {12, "%p%x"}});
    const DataTable table = MakeResultTable(0, 1000, 51, {Error});
    GraphRequest request = Request(ERROR_GRAPH, table);
    request.database = database.get();
    SimpleGraph graph;
    graph.MakeGraph(request);
    EXPECT_EQ(graph.XCaption(), "Flow %d kg/h %s %n (measuring range) ");
    EXPECT_EQ(graph.Title(), "ZB 25%s%s%s");
    EXPECT_EQ(graph.YCaption(), "100%");
    EXPECT_EQ(graph.GapLabel(), "%p%x");
    const CGraphPicture picture = graph.Draw();
    EXPECT_TRUE(HasText(picture, "ZB 25%s%s%s"));
}

// Texts asked through a memory make the same graphs in every language
// (fallback included), and the memory belongs to one database: asked with
// another, it answers that database's texts.
TEST(SimpleGraph, RememberedTextsMakeTheSameGraphs)
{
    const DataTable table = MakeResultTable(0, 1000, 51, {PressureDrop, Velocity});
    GraphTexts texts;
    const auto draw = [&](GraphRequest request, GraphTexts* remembered) {
        request.rememberedTexts = remembered;
        SimpleGraph graph;
        graph.MakeGraph(request);
        return graph.Draw().ToString();
    };
    for (const int32_t type : {VELOCITY_GRAPH, PRESSUREDROP_GRAPH, ERROR_GRAPH}) {
        for (const char* language : {"en", "de", "xx"}) {
            GraphRequest request = Request(type, table);
            request.language = language;
            request.velocityLimit = 800;
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(draw(request, &texts), draw(request, nullptr)) << type << language << round;
        }
    }
    const auto replaced = zb::test::DatabaseWithTexts({{12, "other gap"}});
    EXPECT_EQ(texts.Get(replaced.get(), 12, "en"), "other gap");
    EXPECT_EQ(texts.Get(&zb::test::SampleDatabase(), 12, "en"), zb::test::SampleDatabase().GetString(12, "en", "en"));
    EXPECT_EQ(texts.Get(nullptr, 12, "en"), "");
    EXPECT_EQ(texts.Get(replaced.get(), 12, "en"), "other gap");
}

// The error graph's y axis is fixed to -2.5..2.5; its labels keep their
// minus signs, and the margin makes room for them.
TEST(SimpleGraph, ErrorGraphHasAFixedSignedAxis)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {Error, [](double f) { return -Error(f); }});
    SimpleGraph graph;
    graph.MakeGraph(Request(ERROR_GRAPH, table));
    const CGraphPicture picture = graph.Draw();
    EXPECT_DOUBLE_EQ(graph.YMin(), -2.5);
    EXPECT_DOUBLE_EQ(graph.YMax(), 2.5);
    ASSERT_EQ(graph.YTicks().size(), 11u);

    std::vector<std::string> yLabels;
    for (const GraphText* text : TextsInFont(picture, 4)) {
        if (text->align == 2)
            yLabels.push_back(text->text);
    }
    EXPECT_THAT(yLabels,
                testing::ElementsAre("-2.5", "-2.0", "-1.5", "-1.0", "-0.5", "0.0", "0.5", "1.0", "1.5", "2.0", "2.5"));
    EXPECT_EQ(graph.Left(), 20 + WidthInScaleFont("0.0000"));
    EXPECT_EQ(graph.Title(), "Measuring error - ZB 25");
    EXPECT_EQ(graph.YCaption(), "Measuring error [%]");
    EXPECT_EQ(graph.XCaption(), "Flow [kg/h] (measuring range) ");
}

TEST(SimpleGraph, OneDecimalLabelsSetTheMargin)
{
    const DataTable table = MakeResultTable(0, 200, 21, {Velocity});
    SimpleGraph graph;
    graph.MakeGraph(Request(VELOCITY_GRAPH, table));
    const CGraphPicture picture = graph.Draw();
    EXPECT_DOUBLE_EQ(graph.YMax(), 2.0);
    for (const GraphText* text : TextsInFont(picture, 4)) {
        if (text->align == 2) {
            EXPECT_THAT(text->text, testing::MatchesRegex("[0-9]\\.[0-9]"));
        }
    }
    EXPECT_EQ(graph.Left(), 20 + WidthInScaleFont("0.000"));
}

TEST(SimpleGraph, VelocityLimitBreaksTheCurveAndGetsItsLine)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {Velocity});
    GraphRequest request = Request(VELOCITY_GRAPH, table);
    request.velocityLimit = 800;
    request.operatingFlow = 555;  // no grid flow within a thousandth: no operating-point line
    SimpleGraph graph;
    graph.MakeGraph(request);
    const GraphCurve& curve = graph.Curves().at(0);
    for (const GraphPoint& point : curve)
        EXPECT_EQ(point.y == -DBL_MAX, point.x >= 800) << point.x;

    const CGraphPicture picture = graph.Draw();
    const auto limitLines = LinesOfColor(picture, SimpleGraph::kLimitColor);
    ASSERT_EQ(limitLines.size(), 1u);
    EXPECT_TRUE(LinesOfColor(picture, SimpleGraph::kOperatingPointColor).empty());
    for (const GraphLine* line : LinesOfColor(picture, 0x00C80000))
        EXPECT_LT(line->x2, limitLines[0]->x);
    EXPECT_TRUE(HasText(picture, "max. velocity >"));  // right of the middle; the trailing blank is trimmed

    request.velocityLimit = 300;  // left of the middle
    graph.MakeGraph(request);
    EXPECT_TRUE(HasText(graph.Draw(), " < max. velocity"));
}

// No marker text names it: the curves simply end before the flow whose
// pressure drop reaches the inlet pressure.
TEST(SimpleGraph, InletPressureLimitEndsTheCurvesWithoutALine)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {Velocity});  // smooth: no jump to cut
    GraphRequest request = Request(PRESSUREDROP_GRAPH, table);
    request.inletPressureLimit = 800;
    request.operatingFlow = 555;
    SimpleGraph graph;
    graph.MakeGraph(request);
    for (const GraphPoint& point : graph.Curves().at(0))
        EXPECT_EQ(point.y == -DBL_MAX, point.x >= 800) << point.x;
    EXPECT_TRUE(graph.XMarkers().empty());
    EXPECT_TRUE(LinesOfColor(graph.Draw(), SimpleGraph::kLimitColor).empty());
}

TEST(SimpleGraph, ModeOneEndsAtTheOperatingFlow)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {Velocity});
    SimpleGraph graph;
    graph.MakeGraph(Request(VELOCITY_GRAPH, table, 1));
    const CGraphPicture picture = graph.Draw();
    EXPECT_DOUBLE_EQ(graph.XMax(), 600);
    EXPECT_DOUBLE_EQ(graph.XTicks().back(), 600);
    EXPECT_DOUBLE_EQ(graph.YMax(), 6.0);  // points beyond 600 do not count
    EXPECT_EQ(graph.XCaption(), "Flow [kg/h] (up to operating flow) ");
    const int32_t right = 772;
    for (const GraphLine* line : LinesOfColor(picture, 0x00C80000))
        EXPECT_LE(line->x2, right);
}

TEST(SimpleGraph, ModeTwoMarksTheOperatingFlowOnTheGrid)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {Velocity});
    SimpleGraph graph;
    graph.MakeGraph(Request(VELOCITY_GRAPH, table, 2));
    ASSERT_EQ(graph.XMarkers().size(), 1u);
    EXPECT_DOUBLE_EQ(graph.XMarkers()[0].value, 600);
    EXPECT_EQ(graph.XMarkers()[0].label, "operating point");
    const CGraphPicture picture = graph.Draw();
    EXPECT_EQ(LinesOfColor(picture, SimpleGraph::kOperatingPointColor).size(), 1u);
    EXPECT_TRUE(HasText(picture, "operating point >"));
}

// A maximum flow typed in a unit. The data page sizes it as typed x factor
// (x density for a volume unit) in kg/h, the core puts that flow on its grid
// and gives the grid back divided by factor x density: the operating point's
// flow may come back a rounding step off the typed number.
struct TypedFlow {
    const char* unit;
    double factor;  // kg/h per unit; a volume unit's per kg/l
    double density;  // kg/l as the data page has it from kg/m3; 1 for a mass unit
    double typed;
};

// A table as the core gives it in the typed flow's unit: 41 flows in equal
// steps from a tenth to twice the operating flow in kg/h, the operating flow
// in place of the first above it, and the velocity at each; the column of
// the operating flow into `operating`.
DataTable TableInTheUsersUnit(const TypedFlow& flow, int32_t& operating)
{
    const double kgPerHour = flow.typed * flow.factor * flow.density;
    const double divisor = flow.factor * flow.density;
    constexpr int32_t kColumns = 41;
    DataTable table;
    table.SetSize(kColumns, 2);
    operating = -1;
    for (int32_t c = 0; c < kColumns; ++c) {
        double grid = kgPerHour / 10 + (2 * kgPerHour - kgPerHour / 10) * c / (kColumns - 1);
        if (operating < 0 && grid > kgPerHour) {
            grid = kgPerHour;
            operating = c;
        }
        table.Cell(0, c) = grid / divisor;
        table.Cell(1, c) = Velocity(grid);
    }
    return table;
}

// A curve of the table up to the operating flow: every point up to the
// operating flow's column is kept, the last one at the typed number. Drawn,
// the y axis holds that point and the graph is the one of a table that held
// the typed number itself.
void ExpectCurveUpToTheTypedFlow(const TypedFlow& flow, int32_t type, bool drawn)
{
    int32_t operating = -1;
    const DataTable table = TableInTheUsersUnit(flow, operating);
    ASSERT_GT(operating, 0);
    GraphRequest request = Request(type, table, 1);
    request.flowUnit = flow.unit;
    request.operatingFlow = flow.typed;
    if (!drawn)
        request.database = nullptr;  // no texts: quicker, and the curve needs none
    SimpleGraph graph;
    graph.MakeGraph(request);
    const GraphCurve& curve = graph.Curves().at(0);
    const auto upToTheFlow =
        std::count_if(curve.begin(), curve.end(), [&](const GraphPoint& point) { return point.x <= flow.typed; });
    ASSERT_EQ(upToTheFlow, operating + 1);
    const GraphPoint last = curve[static_cast<size_t>(operating)];
    EXPECT_EQ(last.x, flow.typed);
    if (!drawn)
        return;
    const std::string picture = graph.Draw().ToString();
    EXPECT_GE(graph.XMax(), flow.typed);
    EXPECT_GE(graph.YMax(), last.y);
    DataTable typed = table;
    typed.Cell(0, operating) = flow.typed;
    request.values = &typed;
    graph.MakeGraph(request);
    EXPECT_EQ(picture, graph.Draw().ToString());
}

// Whatever rounding the way back into the unit leaves on the operating
// point's flow, a curve up to the operating flow reaches it: 80 US gal/min of
// water at 140 degrees F comes back as 80.00000000000001, 20 US gal/min at
// 20 degrees C as 20.000000000000004, 370 lb/h as 370.00000000000006; and
// so do about one in twenty whole numbers of lb/h and more of US gal/min.
TEST(SimpleGraph, CurvesUpToTheOperatingFlowReachItInEveryFlowUnit)
{
    constexpr double kUsGallon = 227.12470704, kPound = 0.45359237;
    constexpr double kWaterAt20C = 998.207 * 0.001, kWaterAt140F = 983.195824 * 0.001;
    const TypedFlow flows[] = {
        {"US gal/min", kUsGallon, kWaterAt140F, 80},
        {"US gal/min", kUsGallon, kWaterAt20C, 20},
        {"lb/h", kPound, 1, 370},
        {"t/h", 1000, 1, 0.000072},
        {"kg/h", 1, 1, 1000},
    };
    for (const TypedFlow& flow : flows) {
        for (const int32_t type : {VELOCITY_GRAPH, PRESSUREDROP_GRAPH}) {
            SCOPED_TRACE(std::to_string(flow.typed) + " " + flow.unit + ", graph " + std::to_string(type));
            ExpectCurveUpToTheTypedFlow(flow, type, true);
        }
    }
    int32_t offByRounding = 0;
    for (int n = 1; n <= 1000; ++n) {
        for (const TypedFlow& flow : {TypedFlow{"lb/h", kPound, 1, static_cast<double>(n)},
                                      TypedFlow{"US gal/min", kUsGallon, kWaterAt20C, static_cast<double>(n)}}) {
            SCOPED_TRACE(std::to_string(flow.typed) + " " + flow.unit);
            int32_t operating = -1;
            offByRounding += TableInTheUsersUnit(flow, operating).Cell(0, operating) != flow.typed ? 1 : 0;
            ExpectCurveUpToTheTypedFlow(flow, VELOCITY_GRAPH, false);
        }
    }
    EXPECT_GT(offByRounding, 100);  // the sweep meets the fault often
}

// A grid flow within a thousandth below the operating flow does not stand
// for it where the table holds the operating flow itself, a rounding step
// off: the marker stands at the latter.
TEST(SimpleGraph, ModeTwoMarksTheOperatingFlowRatherThanAFlowNearIt)
{
    DataTable table = MakeResultTable(0, 1000, 101, {Velocity});
    table.Cell(0, 59) = 599.5;
    table.Cell(0, 60) = 600.0000000000001;
    SimpleGraph graph;
    graph.MakeGraph(Request(VELOCITY_GRAPH, table, 2));
    ASSERT_EQ(graph.XMarkers().size(), 1u);
    EXPECT_EQ(graph.XMarkers()[0].value, 600.0000000000001);
}

TEST(SimpleGraph, ModeZeroWithTheFlagDependsOnTheKind)
{
    const DataTable table = MakeResultTable(0, 1000, 11, {Velocity});
    struct Case {
        int32_t type;
        const char* suffix;
    };
    for (const Case& c :
         {Case{VELOCITY_GRAPH, "(up to operating flow) "}, Case{PRESSUREDROP_GRAPH, "(up to operating flow) "},
          Case{ERROR_GRAPH, "(measuring range) "}}) {
        GraphRequest request = Request(c.type, table, 0);
        request.isLiquid = 1;
        SimpleGraph graph;
        graph.MakeGraph(request);
        EXPECT_THAT(graph.XCaption(), testing::EndsWith(c.suffix)) << c.type;
    }
}

TEST(SimpleGraph, CurvesTakeTheColoursInTurn)
{
    const auto curve = [](double factor) { return [factor](double f) { return factor * f; }; };
    const DataTable four = MakeResultTable(0, 100, 3, {curve(1), curve(2), curve(3), curve(4)});
    const DataTable three = MakeResultTable(0, 100, 3, {curve(0.01), curve(0.02), curve(0.03)});
    struct Case {
        int32_t type;
        const DataTable* table;
        std::vector<zb::COLORREF> colours;
    };
    const Case cases[] = {
        {VELOCITY_GRAPH, &four, {0x00C80000, 0x0000C800, 0x000000C8, 0x00C80000}},
        {ERROR_GRAPH, &three, {0x00C80000, 0x00C80000, 0x000000C8}},
    };
    for (const Case& c : cases) {
        SimpleGraph graph;
        graph.MakeGraph(Request(c.type, *c.table));
        std::vector<zb::COLORREF> colours;
        const CGraphPicture picture = graph.Draw();
        for (const GraphLine& line : picture.Lines()) {
            if (line.color != SimpleGraph::kGridColor)
                colours.push_back(line.color);
        }
        // Two segments per curve on three flows.
        std::vector<zb::COLORREF> expected;
        for (const zb::COLORREF colour : c.colours)
            expected.insert(expected.end(), {colour, colour});
        EXPECT_EQ(colours, expected) << c.type;
    }
}

TEST(SimpleGraph, PressureDropJumpLeavesALabelledGap)
{
    const DataTable table = MakeResultTable(0, 1000, 101, {PressureDrop});
    SimpleGraph graph;
    graph.MakeGraph(Request(PRESSUREDROP_GRAPH, table));
    const GraphCurve& curve = graph.Curves().at(0);
    // Step 599 of a span of 10500 (x 1000): the points from 0 + 1000 x 5.7 %
    // up to the step lose their values; both sides keep theirs.
    for (size_t k = 0; k < curve.size(); ++k)
        EXPECT_EQ(curve[k].y == -DBL_MAX, k >= 6 && k <= 49) << k;

    const CGraphPicture picture = graph.Draw();
    const auto labels = TextsInFont(picture, 1);
    ASSERT_EQ(labels.size(), 2u);  // the operating point's and the gap's
    EXPECT_EQ(labels[0]->text, "laminar/turbulent transition");
    EXPECT_EQ(graph.YCaption(), "Pressure drop [bar]");
}

// Flows near the largest double, as a user unit with a tiny factor gives
// them: the axis ends at a number, never at INF, and the curves spread over
// the graph's width.
TEST(SimpleGraph, FlowsNearTheLargestDoubleGiveAnAxisOfNumbers)
{
    const DataTable table = MakeResultTable(1e306, 1.7e308, 2, {Error, [](double f) { return -Error(f); }});
    SimpleGraph graph;
    graph.MakeGraph(Request(ERROR_GRAPH, table));
    const CGraphPicture picture = graph.Draw();
    for (const double tick : graph.XTicks())
        EXPECT_TRUE(std::isfinite(tick)) << tick;
    for (const GraphText& text : picture.Texts())
        EXPECT_EQ(text.text.find("INF"), std::string::npos) << text.text;
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (const GraphLine* line : LinesOfColor(picture, 0x00C80000)) {
        left = std::min({left, line->x, line->x2});
        right = std::max({right, line->x, line->x2});
    }
    EXPECT_GT(right - left, graph.Left());
}

TEST(SimpleGraph, EmptyTableGivesEmptyAxes)
{
    const DataTable empty;
    for (const int32_t type : {VELOCITY_GRAPH, ERROR_GRAPH, 99}) {
        SimpleGraph graph;
        graph.MakeGraph(Request(type, empty));
        const CGraphPicture picture = graph.Draw();
        EXPECT_TRUE(graph.Curves().empty());
        EXPECT_EQ(graph.XTicks().size(), 1u) << type;
        EXPECT_EQ(graph.YTicks().size(), type == ERROR_GRAPH ? 11u : 1u) << type;
        EXPECT_FALSE(picture.Lines().empty());
    }
}

// Every graph the core or the program draws comes back unchanged from its text form.
TEST(SimpleGraph, PicturesRoundTripThroughTheTextForm)
{
    const DataTable velocity = MakeResultTable(0, 1000, 101, {Velocity, [](double f) { return 0.5 * Velocity(f); }});
    const DataTable pressure = MakeResultTable(0, 1000, 101, {PressureDrop});
    const DataTable error = MakeResultTable(0, 1000, 101, {Error, [](double f) { return -Error(f); }});
    struct Case {
        int32_t type;
        const DataTable* table;
    };
    for (const Case& c :
         {Case{VELOCITY_GRAPH, &velocity}, Case{PRESSUREDROP_GRAPH, &pressure}, Case{ERROR_GRAPH, &error}}) {
        for (const int32_t mode : {1, 2}) {
            for (const double limit : {DBL_MAX, 700.0}) {
                GraphRequest request = Request(c.type, *c.table, mode);
                request.chokedFlowLimit = limit;
                request.velocityLimit = limit == DBL_MAX ? DBL_MAX : 900.0;
                request.flowDivisor = 3.6;
                SimpleGraph graph;
                graph.MakeGraph(request);
                const std::string written = graph.Draw().ToString();
                CGraphPicture read;
                read.FromString(written);
                EXPECT_EQ(read.ToString(), written) << c.type << " mode " << mode << " limit " << limit;
                EXPECT_GT(read.Lines().size(), 20u);
            }
        }
    }
}

// A report draws its graphs into boxes of 1185 x 900 report units (tenths
// of a millimetre), their texts in the template's graph fonts: marker labels
// in 8 pt, captions in 10 pt, titles in 12 pt, tick labels in 7 pt, made in
// whole report units.
constexpr int32_t kReportGraphWidth = 1185;
constexpr int32_t kReportGraphHeight = 900;
const GraphTextBoxes::FontHeights kReportFontHeights = {0, 28, 35, 42, 25};

GraphTextBoxes ReportBoxes()
{
    return GraphTextBoxes::Report(kReportFontHeights, kReportGraphWidth, kReportGraphHeight);
}

std::string Describe(const GraphText& text, const GraphTextBox& box)
{
    return "\"" + text.text + "\" (" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", " +
        std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

// The gap's label in the language, as the sample database gives it.
std::string GapLabel(const std::string& language)
{
    return zb::test::SampleDatabase().GetString(12, language.c_str(), "en");
}

// What is wrong with the tick labels as the target draws them: a label
// outside the picture, two labels of an axis closer than the gap side by
// side, a label closer than that to a caption or to the gap's label.
std::vector<std::string> TickLabelFaults(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, double gap,
                                         const std::string& gapLabel)
{
    GraphTextMeasure measure;
    std::vector<std::pair<const GraphText*, GraphTextBox>> xLabels, yLabels, captions;
    for (const GraphText& text : picture.Texts()) {
        const GraphTextBox box = drawnAs.Box(picture, text, measure);
        if (text.font == 2 || (text.font == 1 && text.text == gapLabel))
            captions.emplace_back(&text, box);
        else if (text.font == 4)
            (text.align == 6 ? xLabels : yLabels).emplace_back(&text, box);
    }
    std::vector<std::string> faults;
    for (const auto* labels : {&xLabels, &yLabels}) {
        for (size_t i = 0; i < labels->size(); ++i) {
            const auto& [text, box] = (*labels)[i];
            if (box.left < 0 || box.top < 0 || box.right > CGraphPicture::kDesignWidth ||
                box.bottom > CGraphPicture::kDesignHeight)
                faults.push_back(Describe(*text, box) + " outside the picture");
            for (size_t j = i + 1; j < labels->size(); ++j) {
                if (!box.StandsApartFrom((*labels)[j].second, gap))
                    faults.push_back(Describe(*text, box) + " runs into " +
                                     Describe(*(*labels)[j].first, (*labels)[j].second));
            }
            for (const auto& [caption, captionBox] : captions) {
                if (!box.StandsApartFrom(captionBox, gap))
                    faults.push_back(Describe(*text, box) + " runs into " + Describe(*caption, captionBox));
            }
        }
    }
    if (xLabels.size() < 2)
        faults.push_back(std::to_string(xLabels.size()) + " x labels");
    // The labels shown read as an even scale: every one, every second, ...
    std::vector<double> shown;
    for (const auto& [text, box] : xLabels) {
        std::string number = text->text;
        std::replace(number.begin(), number.end(), ',', '.');
        shown.push_back(std::stod(number));
    }
    std::sort(shown.begin(), shown.end());
    for (size_t i = 2; i < shown.size(); ++i) {
        const double step = shown[1] - shown[0];
        if (std::fabs(shown[i] - shown[i - 1] - step) > 1e-6 * std::fabs(step))
            faults.push_back("uneven x labels at " + std::to_string(shown[i - 1]) + ", " + std::to_string(shown[i]));
    }
    return faults;
}

// A meter's flows and its pressure drop at the largest flow; the velocity
// rises with the flow, the pressure drop with its square. Where the flow
// turns turbulent, the pressure drop jumps to three times the laminar one.
struct AxisCase {
    const char* name;
    double fromFlow;
    double toFlow;
    const char* flowUnit;
    double largestDrop;
    double transition = 0.0;  // share of toFlow; 0: none
    int columns = 15;
};

const AxisCase kAxisCases[] = {
    {"water at 1000 kg/h", 13, 1000, "kg/h", 0.35},
    {"micro meter at 0.00002 kg/s", 0.0000086, 0.00002, "kg/s", 0.022},
    {"micro meter at 0.0000456789 kg/s", 0.0000086, 0.0000456789, "kg/s", 0.05},
    {"micro meter at 0.000072 t/h", 0.000031, 0.000072, "t/h", 0.022},
    {"older result at 1e-7 kg/s", 0, 1e-7, "kg/s", 0.00001},
    {"a drop of 0.0002 bar", 13, 1000, "kg/h", 0.0002},
    {"large flows", 0, 123456789, "kg/h", 5000},
    // Water at 1000 kg/h: the transition near the smallest flow puts the
    // gap's label at the foot of the curve, on the line of the y label 0.
    {"TM Micro 8 at 1000 kg/h", 6.4, 1000, "kg/h", 1.466, 0.065, 77},
    {"TM Micro 10 at 1000 kg/h", 10, 1000, "kg/h", 0.5727, 0.08, 50},
    {"TM Straight 8 at 1000 kg/h", 8.8, 1000, "kg/h", 0.3257, 0.072, 56},
    {"TM Straight 15 at 1000 kg/h", 22, 1000, "kg/h", 0.04595, 0.13, 23},
    // The largest drop a hair above a round tick.
    {"a drop of 0.100037 bar", 40, 1000, "kg/h", 0.100037},
    {"a drop of 0.450257 bar", 3600, 100000, "kg/h", 0.450257},
    {"a drop of 0.0200122 bar", 0.1, 2, "kg/min", 0.0200122},
};

CGraphPicture DrawAxisCase(const AxisCase& c, int32_t type, const std::string& language, const GraphTextBoxes& drawnAs)
{
    const double top = c.toFlow;
    const double largestDrop = c.largestDrop;
    const DataTable table = MakeResultTable(
        c.fromFlow, top, c.columns, {[&](double flow) {
            const double share = flow / top;
            const double drop = largestDrop * share * share;
            const double laminar = share < c.transition ? drop / 3 : drop;
            return type == PRESSUREDROP_GRAPH ? laminar : type == VELOCITY_GRAPH ? 0.16 * share : Error(1000 * share);
        }});
    GraphRequest request = Request(type, table);
    request.flowUnit = c.flowUnit;
    request.language = language;
    request.operatingFlow = top;
    SimpleGraph graph;
    graph.SetDecimalSeparator(language == "de" ? ',' : '.');
    graph.MakeGraph(request);
    return graph.Draw(drawnAs);
}

// Tiny and large flows and drops in both languages: at the size the report
// draws them, and on screen, every tick label of every graph stands apart
// from its neighbours, inside the picture and clear of both captions and of
// the gap's label.
TEST(SimpleGraph, TickLabelsStandApartWhereverTheGraphIsDrawn)
{
    const double reportGap =
        kReportFontHeights[4] / CGraphRenderer::FitScale(kReportGraphWidth, kReportGraphHeight) / 4;
    const struct {
        const char* name;
        GraphTextBoxes drawnAs;
        double gap;  // a quarter of the tick labels' em
    } targets[] = {{"report", ReportBoxes(), reportGap}, {"screen", GraphTextBoxes(), 14.0 / 4}};
    for (const AxisCase& c : kAxisCases) {
        for (const int32_t type : {PRESSUREDROP_GRAPH, VELOCITY_GRAPH, ERROR_GRAPH}) {
            for (const std::string language : {"en", "de"}) {
                for (const auto& target : targets) {
                    const CGraphPicture picture = DrawAxisCase(c, type, language, target.drawnAs);
                    EXPECT_THAT(TickLabelFaults(picture, target.drawnAs, target.gap, GapLabel(language)),
                                testing::IsEmpty())
                        << c.name << ", graph " << type << ", " << language << ", " << target.name;
                    if (c.transition > 0 && type == PRESSUREDROP_GRAPH) {
                        EXPECT_TRUE(HasText(picture, GapLabel(language))) << c.name << ", " << target.name;
                    }
                }
            }
        }
    }
}

// A jump of the pressure drop near the smallest flows, as a micro meter's
// laminar/turbulent transition makes it: the gap's label, as each target
// draws it, stays inside the plot, clear of every tick label.
TEST(SimpleGraph, AGapLabelNearTheAxisStaysInsideThePlot)
{
    const auto jumpNearTheStart = [](double flow) {
        const double square = 10.0 * (flow / 1000) * (flow / 1000);
        return flow < 100 ? square : square + 0.05;
    };
    const DataTable table = MakeResultTable(0, 1000, 101, {jumpNearTheStart});
    const double reportGap =
        kReportFontHeights[4] / CGraphRenderer::FitScale(kReportGraphWidth, kReportGraphHeight) / 4;
    const struct {
        const char* name;
        GraphTextBoxes drawnAs;
        double gap;
    } targets[] = {{"report", ReportBoxes(), reportGap}, {"screen", GraphTextBoxes(), 14.0 / 4}};
    for (const std::string language : {"en", "de"}) {
        for (const auto& target : targets) {
            SCOPED_TRACE(language + ", " + target.name);
            GraphRequest request = Request(PRESSUREDROP_GRAPH, table);
            request.language = language;
            SimpleGraph graph;
            graph.MakeGraph(request);
            const CGraphPicture picture = graph.Draw(target.drawnAs);
            GraphTextMeasure measure;
            const auto gapLabel = std::find_if(picture.Texts().begin(), picture.Texts().end(),
                                               [&](const GraphText& text) { return text.text == graph.GapLabel(); });
            ASSERT_NE(gapLabel, picture.Texts().end());
            const GraphTextBox box = target.drawnAs.Box(picture, *gapLabel, measure);
            EXPECT_GE(box.left, graph.Left()) << Describe(*gapLabel, box);
            for (const GraphText& text : picture.Texts()) {
                const GraphTextBox tick = target.drawnAs.Box(picture, text, measure);
                if (text.font == 4) {
                    EXPECT_TRUE(box.StandsApartFrom(tick, target.gap))
                        << Describe(*gapLabel, box) << " runs into " << Describe(text, tick);
                }
            }
        }
    }
}

// Where the largest value lies a hair above a round tick, the axis goes on to
// the next tick: the labels keep the decimals of the step, and none stands
// on that tick's.
TEST(SimpleGraph, ATopAHairAboveATickEndsAtTheNextTick)
{
    for (const double top : {0.100037, 0.450444}) {
        const DataTable table = MakeResultTable(0, 1000, 101, {[&](double flow) { return top * flow / 1000; }});
        SimpleGraph graph;
        graph.MakeGraph(Request(VELOCITY_GRAPH, table));
        const CGraphPicture picture = graph.Draw();
        EXPECT_GE(graph.YMax(), top);
        std::vector<std::string> labels;
        for (const GraphText* text : TextsInFont(picture, 4)) {
            if (text->align == 2)
                labels.push_back(text->text.substr(0, text->text.find(' ')));
        }
        ASSERT_FALSE(labels.empty());
        for (const std::string& label : labels)
            EXPECT_EQ(label.size() - label.find('.'), 3u) << top << ": \"" << label << "\"";
    }
}

// Labels that stand apart in the report's fonts keep the layout they have on
// screen.
TEST(SimpleGraph, AnOrdinaryGraphKeepsItsLayoutInTheReport)
{
    for (const int32_t type : {PRESSUREDROP_GRAPH, VELOCITY_GRAPH, ERROR_GRAPH}) {
        const CGraphPicture onScreen = DrawAxisCase(kAxisCases[0], type, "en", GraphTextBoxes());
        EXPECT_EQ(DrawAxisCase(kAxisCases[0], type, "en", ReportBoxes()).ToString(), onScreen.ToString()) << type;
    }
}

}  // namespace
