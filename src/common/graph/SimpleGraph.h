#pragma once
// Builds the velocity, pressure-drop and error graphs of a meter from its
// result table and lays them out as a graph picture: axes through zero with
// ticks of one to ten times a power of ten, a left margin that fits the tick
// labels, curves that break at the flow limits, marker lines at the limits
// and the operating flow, and captions from the device database's texts.
//
// A result table holds the flows in row 0 (every column) and one curve per
// further row; -DBL_MAX marks a point without a value, which is not drawn.
#include "common/datatable/DataTable.h"
#include "common/graph/CGraphPicture.h"
#include "common/graph/GraphTextBoxes.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

class CDeviceDatabase;
class GraphTextMeasure;
class GraphTexts;

// Graph kinds; the number of each is also the id of its title text.
inline constexpr int32_t VELOCITY_GRAPH = 1;
inline constexpr int32_t PRESSUREDROP_GRAPH = 4;
inline constexpr int32_t ERROR_GRAPH = 8;

struct GraphRequest {
    int32_t type = 0;
    int32_t mode = 0;  // 0: GetDefaultGraphMode; 1: up to the operating flow; 2: full range with its line
    const DataTable* values = nullptr;
    CDeviceDatabase* database = nullptr;  // source of the caption texts
    GraphTexts* rememberedTexts = nullptr;  // when set, the database's texts are asked through it
    std::string flowUnit;
    std::string velocityUnit;
    std::string pressureDropUnit;
    std::string titleArgument;
    std::string language;
    double chokedFlowLimit = DBL_MAX;  // DBL_MAX: none
    double velocityLimit = DBL_MAX;  // maximum velocity; DBL_MAX: none
    // The flow whose pressure drop reaches the inlet's absolute pressure; the
    // curves end there without a marker. DBL_MAX: none.
    double inletPressureLimit = DBL_MAX;
    double operatingFlow = 0.0;
    double flowDivisor = 1.0;  // x labels show flow / divisor
    int32_t isLiquid = 0;  // not 0: mode 0 means mode 1 for velocity and pressure drop
};

// 1 for a liquid unless the graph is the error graph, else 2.
int32_t GetDefaultGraphMode(int32_t type, int32_t isLiquid);

// The flows from which a result's curves have no value: the choked-flow and
// maximum-velocity limits, and the flow whose pressure drop reaches the
// inlet's absolute pressure (no outlet pressure is left). DBL_MAX: none.
struct FlowLimits {
    double chokedFlow = DBL_MAX;
    double maxVelocity = DBL_MAX;
    double inletPressure = DBL_MAX;
};

// Whether a curve has a value at flow x: below every limit. Tables that show
// a curve's values end where the graph's curve does.
bool IsBeforeFlowLimits(double x, const FlowLimits& limits);

// Whether a flow of a result table is the operating flow. The core gives the
// tables' flows back in the user's unit, so the operating point's may lie a
// rounding step off the typed number; the other flows lie far further off.
bool IsOperatingFlow(double flow, double operatingFlow);

// The column among the first `columns` of a result table that holds the
// operating flow: the one that is it but for rounding, else the first within
// a thousandth of it; -1 when there is none.
int32_t OperatingFlowColumn(const DataTable& table, int32_t columns, double operatingFlow);

struct GraphPoint {
    double x = 0.0;
    double y = 0.0;
};
using GraphCurve = std::vector<GraphPoint>;

struct MarkerLine {
    std::string label;
    double value = 0.0;
    zb::COLORREF color = 0;
};

class SimpleGraph {
public:
    static constexpr zb::COLORREF kGridColor = 0x00C8C8C8;
    static constexpr zb::COLORREF kOperatingPointColor = 0x00FF0000;
    static constexpr zb::COLORREF kLimitColor = 0x006464FA;

    SimpleGraph();

    void Reset();
    void SetYRange(double min, double max);
    // The separator of the tick labels' decimals ('.' unless the display's language wants another).
    void SetDecimalSeparator(char separator) { m_decimalSeparator = separator; }

    // The graph's curves, markers and texts; the table and the database are used only during the call.
    void MakeGraph(const GraphRequest& request);
    // Lays out and emits the graph for a target that draws its texts as
    // drawnAs does (the screen's way unless told); the curves stay, so it
    // can be called again.
    CGraphPicture Draw(const GraphTextBoxes& drawnAs = GraphTextBoxes());

    // A tick label: fixed-point with that many decimals; with decimals < 0 up
    // to six, trailing zeros removed, and their count into decimalsOut.
    static std::string FormatAxisNumber(double value, int32_t decimals, int32_t* decimalsOut = nullptr,
                                        char separator = '.');
    // The tick step for the range lo..hi seen through the divisor; widens the
    // ends to whole steps. 0, ends unchanged, for an empty or unbounded range.
    static double CalcTickStep(double& lo, double& hi, double divisor);

    const std::vector<GraphCurve>& Curves() const { return m_curves; }
    const std::vector<MarkerLine>& XMarkers() const { return m_xMarkers; }
    const std::vector<double>& XTicks() const { return m_xTicks; }
    const std::vector<double>& YTicks() const { return m_yTicks; }
    double XMin() const { return m_xMin; }
    double XMax() const { return m_xMax; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }
    int32_t Left() const { return m_left; }
    const std::string& Title() const { return m_title; }
    const std::string& XCaption() const { return m_xCaption; }
    const std::string& YCaption() const { return m_yCaption; }
    const std::string& GapLabel() const { return m_gapLabel; }

private:
    void CutPressureDropJump();
    void CutJump(GraphCurve& curve) const;
    void ComputeScales();
    int32_t TickDecimals(const std::vector<double>& ticks, double divisor) const;
    std::string YTickLabel(double tick, int32_t decimals) const;
    void DrawGrid(CGraphPicture& picture) const;
    void DrawCurves(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const;
    void DrawGapLabel(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure, int32_t gapLeft,
                      int32_t gapRight, int32_t edgeA, int32_t edgeB) const;
    void KeepInsidePlot(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure,
                        GraphText& text) const;
    void KeepClearOfYLabels(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure,
                            GraphText& text) const;
    std::vector<GraphText> YLabels() const;
    int32_t LeftMargin(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const;
    double LabelGap(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const;
    GraphText YCaptionText() const;
    GraphText XCaptionText() const;
    void DrawLabels(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const;
    std::vector<GraphText> ArrangeXLabels(const CGraphPicture& picture, const GraphTextBoxes& drawnAs,
                                          GraphTextMeasure& measure, const std::vector<GraphTextBox>& captions) const;
    void DrawMarkers(CGraphPicture& picture) const;
    int32_t ToX(double value) const;
    int32_t ToY(double value) const;
    bool BeyondCutoff(double x) const { return m_xCutoff != -1.0 && x > m_xCutoff; }
    double DrawnFlow(double x) const;

    std::vector<GraphCurve> m_curves;
    std::vector<MarkerLine> m_xMarkers;
    std::vector<MarkerLine> m_yMarkers;
    std::vector<double> m_xTicks;
    std::vector<double> m_yTicks;
    std::vector<zb::COLORREF> m_colors;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    double m_flowDivisor = 1.0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    std::string m_title;
    std::string m_xCaption;
    std::string m_yCaption;
    std::string m_gapLabel;
    double m_xCutoff = -1.0;
    int32_t m_designWidth = 0;
    int32_t m_designHeight = 0;
    double m_xScale = 0.0;
    double m_yScale = 0.0;
    double m_yFixedMax = 0.0;
    double m_yFixedMin = 0.0;
    char m_decimalSeparator = '.';
};
