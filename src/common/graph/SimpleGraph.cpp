#include "common/graph/SimpleGraph.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "common/graph/GraphCaption.h"
#include "common/graph/GraphTextBoxes.h"
#include "common/graph/GraphTextForm.h"
#include "common/graph/GraphTextMeasure.h"
#include "common/graph/GraphTexts.h"
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "common/numbertext/FixedFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr zb::COLORREF kBlack = 0;
constexpr zb::COLORREF kDefaultColors[] = {0x00C80000, 0x0000C800, 0x000000C8};

// Font indices and their heights in design units.
constexpr int kMarkerFont = 1;
constexpr int kAxisFont = 2;
constexpr int kHeaderFont = 3;
constexpr int kScaleFont = 4;
constexpr int32_t kFontHeights[] = {0, 16, 20, 24, 14};

// Text ids of the device database's string table.
constexpr int32_t kFlowCaptionText = 3;
constexpr int32_t kVelocityCaptionText = 2;
constexpr int32_t kPressureDropCaptionText = 5;
constexpr int32_t kErrorCaptionText = 9;
constexpr int32_t kVelocityLimitText = 6;
constexpr int32_t kChokedFlowText = 7;
constexpr int32_t kGapText = 12;
constexpr int32_t kOperatingPointText = 13;
constexpr int32_t kFullRangeText = 14;
constexpr int32_t kUpToOperatingFlowText = 15;

// More ticks than this only come from ranges no result table holds.
constexpr size_t kMaxTicks = 1000;
// Design coordinates stay within this, far from int32 overflow.
constexpr double kCoordinateLimit = 1 << 29;

int32_t Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

bool IsFinite(double value)
{
    return value > -DBL_MAX && value < DBL_MAX;
}

bool IsDrawn(double y)
{
    return y > -DBL_MAX;
}

// Converting a flow into the user's unit and back costs a few rounding steps
// of a double, some 1e-16 of it; a table's neighbouring flows lie a step of
// its grid apart, more than 1e-5 of the largest even at the most points a
// module draws.
constexpr double kRoundingTolerance = 1e-9;

// From lo by step while below hi, then hi. A value that falls short of hi
// only by rounding is hi itself, so it is not added twice.
std::vector<double> MakeTicks(double lo, double hi, double step)
{
    std::vector<double> ticks;
    if (step > 0) {
        const double last = hi - step / 1000;
        for (size_t n = 0; n < kMaxTicks; ++n) {
            const double value = lo + static_cast<double>(n) * step;
            if (!(value < last))
                break;
            ticks.push_back(value);
        }
    }
    ticks.push_back(hi);
    return ticks;
}

GraphText MakeText(std::string text, int32_t x, int32_t y, int font, int32_t align, int32_t angle = 0)
{
    return GraphText{std::move(text), x, y, kBlack, static_cast<uint8_t>(font), align, angle};
}

}  // namespace

int32_t GetDefaultGraphMode(int32_t type, int32_t isLiquid)
{
    return isLiquid != 0 && type != ERROR_GRAPH ? 1 : 2;
}

bool IsBeforeFlowLimits(double x, const FlowLimits& limits)
{
    return x < limits.chokedFlow && x < limits.maxVelocity && x < limits.inletPressure;
}

bool IsOperatingFlow(double flow, double operatingFlow)
{
    return std::fabs(flow - operatingFlow) <= kRoundingTolerance * std::fabs(operatingFlow);
}

int32_t OperatingFlowColumn(const DataTable& table, int32_t columns, double operatingFlow)
{
    const int32_t count = std::min(columns, table.ColumnCount());
    for (int32_t column = 0; column < count; ++column) {
        if (IsOperatingFlow(table.Cell(0, column), operatingFlow))
            return column;
    }
    // A table that does not hold the operating flow itself: a flow near it stands for it.
    for (int32_t column = 0; column < count; ++column) {
        if (std::fabs(table.Cell(0, column) - operatingFlow) < operatingFlow / 1000)
            return column;
    }
    return -1;
}

SimpleGraph::SimpleGraph()
{
    Reset();
}

void SimpleGraph::Reset()
{
    m_curves.clear();
    m_xMarkers.clear();
    m_yMarkers.clear();
    m_xTicks.clear();
    m_yTicks.clear();
    m_xMin = m_xMax = m_yMin = m_yMax = 0.0;
    m_xScale = m_yScale = 0.0;
    m_designWidth = m_designHeight = 0;
    m_yFixedMin = m_yFixedMax = 0.0;
    m_flowDivisor = 1.0;
    m_colors.assign(std::begin(kDefaultColors), std::end(kDefaultColors));
    m_title.clear();
    m_xCaption.clear();
    m_yCaption.clear();
    m_gapLabel.clear();
    m_xCutoff = -1.0;
}

void SimpleGraph::SetYRange(double min, double max)
{
    m_yFixedMin = min;
    m_yFixedMax = max;
}

void SimpleGraph::MakeGraph(const GraphRequest& request)
{
    Reset();
    TraceLogger logger = TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT);
    int32_t xCaptionId = 0;
    int32_t yCaptionId = 0;
    std::string yUnit;
    switch (request.type) {
    case ERROR_GRAPH:
        logger.Trace("%s[%d] MakeGraph: ERROR_GRAPH", __FILE_NAME__, __LINE__);
        xCaptionId = kFlowCaptionText;
        yCaptionId = kErrorCaptionText;
        m_colors[1] = kDefaultColors[0];  // the first two error curves share blue
        SetYRange(-2.5, 2.5);
        break;
    case VELOCITY_GRAPH:
        logger.Trace("%s[%d] MakeGraph: VELOCITY_GRAPH", __FILE_NAME__, __LINE__);
        xCaptionId = kFlowCaptionText;
        yCaptionId = kVelocityCaptionText;
        yUnit = request.velocityUnit;
        break;
    case PRESSUREDROP_GRAPH:
        logger.Trace("%s[%d] MakeGraph: PRESSUREDROP_GRAPH", __FILE_NAME__, __LINE__);
        xCaptionId = kFlowCaptionText;
        yCaptionId = kPressureDropCaptionText;
        yUnit = request.pressureDropUnit;
        break;
    default: break;
    }
    const std::string xUnit = xCaptionId != 0 ? request.flowUnit : std::string();

    const int32_t mode = request.mode == 0 ? GetDefaultGraphMode(request.type, request.isLiquid) : request.mode;
    m_xCutoff = mode == 1 ? request.operatingFlow : -1.0;

    const DataTable* table = request.values;
    const bool hasCurves = table && table->RowCount() >= 2 && table->ColumnCount() > 0;
    if (hasCurves) {
        const int32_t columns = table->ColumnCount();
        const FlowLimits limits{request.chokedFlowLimit, request.velocityLimit, request.inletPressureLimit};
        for (int32_t r = 1; r < table->RowCount(); ++r) {
            GraphCurve curve;
            curve.reserve(static_cast<size_t>(columns));
            for (int32_t c = 0; c < columns; ++c) {
                const double x = table->Cell(0, c);
                const bool beforeLimits = IsBeforeFlowLimits(x, limits);
                curve.push_back({DrawnFlow(x), beforeLimits ? table->Cell(r, c) : -DBL_MAX});
            }
            m_curves.push_back(std::move(curve));
        }
    }
    if (request.type == PRESSUREDROP_GRAPH)
        CutPressureDropJump();

    const auto text = [&request](int32_t id) {
        if (request.rememberedTexts)
            return request.rememberedTexts->Get(request.database, id, request.language);
        return request.database ? request.database->GetString(id, request.language.c_str(), "en") : std::string();
    };
    if (mode == 2 && table && table->RowCount() >= 1) {
        const int32_t column = OperatingFlowColumn(*table, table->ColumnCount(), request.operatingFlow);
        if (column >= 0 && table->Cell(0, column) > 0)
            m_xMarkers.push_back({text(kOperatingPointText), table->Cell(0, column), kOperatingPointColor});
    }
    if (request.chokedFlowLimit < DBL_MAX)
        m_xMarkers.push_back({text(kChokedFlowText), request.chokedFlowLimit, kLimitColor});
    if (request.velocityLimit < DBL_MAX)
        m_xMarkers.push_back({text(kVelocityLimitText), request.velocityLimit, kLimitColor});

    m_title = zb::FormatCaption(text(request.type), request.titleArgument);
    m_xCaption = zb::FormatCaption(text(xCaptionId), xUnit);
    if (mode == 2)
        m_xCaption += " (" + text(kFullRangeText) + ") ";
    else if (mode == 1)
        m_xCaption += " (" + text(kUpToOperatingFlowText) + ") ";
    m_yCaption = zb::FormatCaption(text(yCaptionId), yUnit);
    m_gapLabel = text(kGapText);
    m_flowDivisor = request.flowDivisor;
}

// A flow that is the cutoff but for rounding is drawn at the cutoff: a curve
// up to the operating flow reaches it, never loses its last point a rounding
// step beyond, and the y axis holds that point.
double SimpleGraph::DrawnFlow(double x) const
{
    return m_xCutoff != -1.0 && IsOperatingFlow(x, m_xCutoff) ? m_xCutoff : x;
}

void SimpleGraph::CutPressureDropJump()
{
    for (GraphCurve& curve : m_curves)
        CutJump(curve);
}

// A pressure-drop curve can jump where the flow turns turbulent; the points
// just before the jump are blanked so the gap shows and gets its label.
void SimpleGraph::CutJump(GraphCurve& curve) const
{
    if (curve.empty())
        return;
    double average = 0.0;
    bool firstDifference = true;
    double previous = curve[0].y;
    double jump = 0.0;
    size_t jumpIndex = 0;
    for (size_t k = 1; k < curve.size(); ++k) {
        const GraphPoint& point = curve[k];
        if (BeyondCutoff(point.x) || point.y <= -DBL_MAX || point.y == previous)
            continue;
        if (firstDifference) {
            previous = point.y;
            firstDifference = false;
            continue;
        }
        const double difference = std::fabs(1000 * point.y - 1000 * previous);
        if (average == 0.0)
            average = difference;
        if (std::fabs(difference - average) > 3 * average) {
            jump = difference;
            jumpIndex = k;
            break;
        }
        average = (average + difference) / 2;
        previous = point.y;
    }
    if (jumpIndex == 0)
        return;

    double xSmallest = DBL_MAX, xLargest = 0.0, ySmallest = DBL_MAX, yLargest = 0.0;
    for (const GraphPoint& point : curve) {
        if (!IsDrawn(point.y) || BeyondCutoff(point.x))
            continue;
        xSmallest = std::min(xSmallest, point.x);
        xLargest = std::max(xLargest, point.x);
        ySmallest = std::min(ySmallest, point.y);
        yLargest = std::max(yLargest, point.y);
    }
    const double span = 1000 * yLargest - 1000 * ySmallest;
    if (!(span > 0))
        return;
    const double share = jump / span * 100;
    const double threshold = xSmallest + (xLargest - xSmallest) / 100 * share;
    for (size_t k = jumpIndex; k-- > 0;) {  // from the point before the jump back
        if (!(curve[k].x > threshold))
            break;
        curve[k].y = -DBL_MAX;
    }
}

double SimpleGraph::CalcTickStep(double& lo, double& hi, double divisor)
{
    const double low = lo / divisor;
    const double high = hi / divisor;
    const double range = high - low;
    double d = range / 10;
    if (!(d > 0) || d > DBL_MAX)
        return 0.0;
    double e = 1.0;
    while (d / 10 > 1) {
        d /= 10;
        e *= 10;
    }
    while (d < 1) {
        d *= 10;
        e /= 10;
    }
    double step = e;
    double best = std::fabs(10 - range / e);
    for (int i = 2; i <= 10; ++i) {
        const double distance = std::fabs(10 - range / (i * e));
        if (distance < best) {
            best = distance;
            step = i * e;
        }
    }
    if (!(step > 0) || !std::isfinite(step))
        return 0.0;
    // A top beyond a whole step goes up to the next one, however little
    // beyond: else that step and the top get two ticks, and two labels, a
    // hair apart. Only a top that is the step but for rounding stays.
    double newHigh = high;
    if (std::fmod(high, step) > std::fabs(high) * kRoundingTolerance)
        newHigh = std::ceil(high / step) * step;
    const double newLow = std::floor(low / step) * step;
    // An end that a whole step would take past the doubles stays where it is.
    if (std::isfinite(newLow * divisor))
        lo = newLow * divisor;
    if (std::isfinite(newHigh * divisor))
        hi = newHigh * divisor;
    return step * divisor;
}

void SimpleGraph::ComputeScales()
{
    m_xMin = m_xMax = m_yMin = m_yMax = 0.0;
    for (const GraphCurve& curve : m_curves) {
        for (const GraphPoint& point : curve) {
            const bool xFinite = IsFinite(point.x);
            if (xFinite && point.x > m_xMax && BeyondCutoff(point.x)) {
                m_xMax = m_xCutoff;
                continue;
            }
            if (xFinite) {
                m_xMax = std::max(m_xMax, point.x);
                m_xMin = std::min(m_xMin, point.x);
            }
            if (IsFinite(point.y)) {
                m_yMax = std::max(m_yMax, point.y);
                m_yMin = std::min(m_yMin, point.y);
            }
        }
    }
    const double xStep = CalcTickStep(m_xMin, m_xMax, m_flowDivisor);
    m_xTicks = MakeTicks(m_xMin, m_xMax, xStep);
    if (m_yFixedMin < m_yFixedMax) {
        m_yMin = m_yFixedMin;
        m_yMax = m_yFixedMax;
    }
    const double yStep = CalcTickStep(m_yMin, m_yMax, 1.0);
    m_yTicks = MakeTicks(m_yMin, m_yMax, yStep);
}

namespace {

// Six decimals, or for a smaller value as many as show its six significant
// digits: ticks of a tiny range read as what they are, not as 0.
int32_t AutoDecimals(double value)
{
    constexpr int32_t kMostDecimals = 30;
    if (value == 0.0 || !std::isfinite(value))
        return 6;
    const int32_t wanted = 5 - static_cast<int32_t>(std::floor(std::log10(std::fabs(value))));
    return std::clamp(wanted, 6, kMostDecimals);
}

// The whole part of a shift that takes a box at least the shift's way.
int32_t WholeShift(double shift)
{
    return Truncate(shift < 0 ? std::floor(shift) : std::ceil(shift));
}

struct PlacedLabel {
    GraphText text;
    GraphTextBox box;
};

// Every stride-th label, in one row or alternating between two; in one row
// a label that would run into a caption is left out. None where two labels
// of a row would not stand apart, a label would end below the picture, or a
// label of two rows would run into a caption: two rows with gaps read
// unevenly, every second label in one row does not.
std::optional<std::vector<GraphText>> ArrangeLabels(const std::vector<PlacedLabel>& labels, size_t stride, bool twoRows,
                                                    const std::vector<GraphTextBox>& captions, double gap,
                                                    double pictureBottom)
{
    std::vector<GraphText> shown;
    std::array<std::optional<GraphTextBox>, 2> lastInRow;
    for (size_t i = 0; i < labels.size(); i += stride) {
        PlacedLabel label = labels[i];
        const size_t row = twoRows ? i % 2 : 0;
        if (row == 1) {
            const int32_t down = Truncate(std::ceil(label.box.bottom - label.box.top));
            label.text.y += down;
            label.box.top += down;
            label.box.bottom += down;
        }
        if (std::any_of(captions.begin(), captions.end(),
                        [&](const GraphTextBox& caption) { return !label.box.StandsApartFrom(caption, gap); })) {
            if (twoRows)
                return std::nullopt;
            continue;
        }
        if (label.box.bottom > pictureBottom || (lastInRow[row] && !lastInRow[row]->StandsApartFrom(label.box, gap)))
            return std::nullopt;
        lastInRow[row] = label.box;
        shown.push_back(label.text);
    }
    return shown;
}

}  // namespace

std::string SimpleGraph::FormatAxisNumber(double value, int32_t decimals, int32_t* decimalsOut, char separator)
{
    if (value < -DBL_MAX)
        return "-INF";
    if (value > DBL_MAX)
        return "INF";
    if (std::isnan(value))
        return "NaN";
    if (decimals >= 0) {
        std::string text = zb::FormatFixed(value, decimals);
        zb::ApplyDecimalSeparator(text, separator);
        return text;
    }
    std::string text = zb::FormatFixed(value, AutoDecimals(value));
    zb::ApplyDecimalSeparator(text, separator);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && (text.back() < '0' || text.back() > '9'))
        text += '0';
    if (text.size() >= 3 && text.back() == '0' && text[text.size() - 2] == separator)
        text.resize(text.size() - 2);
    if (decimalsOut) {
        const size_t at = text.find(separator);
        *decimalsOut = at == std::string::npos ? 0 : static_cast<int32_t>(text.size() - at - 1);
    }
    return text;
}

int32_t SimpleGraph::ToX(double value) const
{
    return Truncate(m_left + (value - m_xMin) * m_xScale);
}

int32_t SimpleGraph::ToY(double value) const
{
    return Truncate(m_bottom - (value - m_yMin) * m_yScale);
}

// The most decimals any tick (divided by the divisor) needs.
int32_t SimpleGraph::TickDecimals(const std::vector<double>& ticks, double divisor) const
{
    int32_t most = 0;
    for (const double tick : ticks) {
        int32_t decimals = 0;
        FormatAxisNumber(tick / divisor, -1, &decimals, m_decimalSeparator);
        most = std::max(most, decimals);
    }
    return most;
}

// The tick's text with its sign; a value that rounds to zero reads without one.
std::string SimpleGraph::YTickLabel(double tick, int32_t decimals) const
{
    std::string text = FormatAxisNumber(tick, decimals, nullptr, m_decimalSeparator);
    if (text.size() > 1 && text[0] == '-' &&
        text.find_first_not_of(std::string("0") + m_decimalSeparator, 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

CGraphPicture SimpleGraph::Draw(const GraphTextBoxes& drawnAs)
{
    CGraphPicture picture;
    for (int font = 1; font < CGraphPicture::kFontCount; ++font)
        picture.SetFontHeight(font, kFontHeights[font]);
    m_designWidth = CGraphPicture::kDesignWidth;
    m_designHeight = CGraphPicture::kDesignHeight;

    ComputeScales();

    GraphTextMeasure measure;
    m_top = Truncate(1.5 * kFontHeights[kHeaderFont] + 0.5);
    m_left = LeftMargin(picture, drawnAs, measure);
    m_right = m_designWidth - 2 * kFontHeights[kScaleFont];
    m_bottom = m_designHeight - kFontHeights[kAxisFont] - 2 * kFontHeights[kScaleFont];
    m_xScale = m_xMax - m_xMin != 0 ? (m_right - m_left) / (m_xMax - m_xMin) : 1.0;
    m_yScale = m_yMax - m_yMin != 0 ? (m_bottom - m_top) / (m_yMax - m_yMin) : 1.0;

    DrawGrid(picture);
    DrawCurves(picture, drawnAs, measure);
    DrawLabels(picture, drawnAs, measure);
    DrawMarkers(picture);
    CGraphPicture copy(picture);  // normalised through the text form
    return copy;
}

// The left margin fits the widest y label: "0." and as many zeros as the
// longest label has characters. Where the target draws the labels larger
// than that leaves room for, it grows so that they stand clear of the y
// caption.
int32_t SimpleGraph::LeftMargin(const CGraphPicture& picture, const GraphTextBoxes& drawnAs,
                                GraphTextMeasure& measure) const
{
    const int32_t decimals = TickDecimals(m_yTicks, 1.0);
    size_t longest = 0;
    double widestDrawn = 0.0;
    for (const double tick : m_yTicks) {
        const GraphText label = MakeText(YTickLabel(tick, decimals), 0, 0, kScaleFont, 2);
        longest = std::max(longest, label.text.size());
        const GraphTextBox box = drawnAs.Box(picture, label, measure);
        widestDrawn = std::max(widestDrawn, box.right - box.left);
    }
    const std::string widest = FormatAxisNumber(0.0, static_cast<int32_t>(longest), nullptr, m_decimalSeparator);
    const int32_t margin = kFontHeights[kAxisFont] + measure.Extent(picture, MakeText(widest, 0, 0, kScaleFont, 0)).cx;
    if (m_yCaption.empty())
        return margin;
    // The labels end one unit left of the margin.
    const double clear =
        drawnAs.Box(picture, YCaptionText(), measure).right + LabelGap(picture, drawnAs, measure) + widestDrawn + 1;
    return std::max(margin, Truncate(std::ceil(clear)));
}

// Tick labels stand at least a blank of their font apart, as drawn.
double SimpleGraph::LabelGap(const CGraphPicture& picture, const GraphTextBoxes& drawnAs,
                             GraphTextMeasure& measure) const
{
    const GraphTextBox blank = drawnAs.Box(picture, MakeText(" ", 0, 0, kScaleFont, 0), measure);
    return blank.right - blank.left;
}

GraphText SimpleGraph::YCaptionText() const
{
    return MakeText(m_yCaption, 0, m_top, kAxisFont, 2, 90);
}

GraphText SimpleGraph::XCaptionText() const
{
    return MakeText(m_xCaption, m_right, m_designHeight - Truncate(1.2 * kFontHeights[kAxisFont] + 0.5), kAxisFont, 2);
}

void SimpleGraph::DrawGrid(CGraphPicture& picture) const
{
    for (const double tick : m_xTicks)
        picture.AddLine(ToX(tick), m_bottom, ToX(tick), m_top, kGridColor, 1);
    for (const double tick : m_yTicks) {
        if (tick < -DBL_MAX || std::isnan(tick))
            continue;
        picture.AddLine(m_left, ToY(tick), m_right, ToY(tick), kGridColor, 1);
    }
}

void SimpleGraph::DrawCurves(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const
{
    for (size_t i = 0; i < m_curves.size(); ++i) {
        const GraphCurve& curve = m_curves[i];
        const zb::COLORREF color = m_colors[i % m_colors.size()];
        int32_t gapLeft = m_right, gapRight = -1, edgeA = -1, edgeB = -1;
        const GraphPoint* previous = nullptr;
        for (size_t k = 0; k < curve.size(); ++k) {
            const GraphPoint& point = curve[k];
            if (BeyondCutoff(point.x))
                continue;
            if (previous && IsDrawn(point.y) && k > 0 && IsDrawn(curve[k - 1].y))
                picture.AddLine(ToX(previous->x), ToY(previous->y), ToX(point.x), ToY(point.y), color, 1);
            previous = &point;

            if (IsDrawn(point.y))
                continue;
            int32_t candidate = -1;
            if (k + 1 == curve.size()) {
                edgeA = -1;
            } else if (k == 0) {
                edgeB = -1;
            } else if (IsDrawn(curve[k - 1].y)) {
                edgeB = ToY(curve[k - 1].y);
                candidate = ToX(curve[k - 1].x);
            } else if (IsDrawn(curve[k + 1].y)) {
                edgeA = ToY(curve[k + 1].y);
                candidate = ToX(curve[k + 1].x);
            }
            if (candidate > -1) {
                gapLeft = std::min(gapLeft, candidate);
                gapRight = std::max(gapRight, candidate);
            }
        }
        if (edgeA != -1 && edgeB != -1)
            DrawGapLabel(picture, drawnAs, measure, gapLeft, gapRight, edgeA, edgeB);
    }
}

// The gap label, centred between the curve's values at the gap's edges and
// kept inside the plot.
void SimpleGraph::DrawGapLabel(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure,
                               int32_t gapLeft, int32_t gapRight, int32_t edgeA, int32_t edgeB) const
{
    if (gapRight == -1)
        gapRight = m_right;
    if (gapLeft == m_right)
        gapLeft = m_left;
    GraphText label = MakeText(m_gapLabel, 0, 0, kMarkerFont, 6);
    const zb::Size extent = measure.Extent(picture, label);
    label.x = Truncate((static_cast<double>(gapLeft) + gapRight) / 2);
    label.y = Truncate((static_cast<double>(edgeA) + edgeB) / 2 + 0.5) - Truncate(extent.cy / 2.0 + 0.5);
    if (label.x - (extent.cx / 2 + 1) < m_left) {
        label.x = m_left + 1;
        label.align = 0;
    } else if (label.x + extent.cx / 2 + 1 > m_right) {
        label.x = m_right - 1;
        label.align = 2;
    }
    if (m_right - m_left < extent.cx + 5) {
        label.x = (m_right + m_left) / 2;
        label.align = 6;
    }
    KeepInsidePlot(picture, drawnAs, measure, label);
    KeepClearOfYLabels(picture, drawnAs, measure, label);
    picture.AddText(label);
}

// Moves a text that the target draws past an edge of the plot back inside
// it: a gap at the foot of the curve would otherwise put its label on the
// tick labels, and a report draws it larger than it was measured. Where the
// plot is too small, the left and top edges win.
void SimpleGraph::KeepInsidePlot(const CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure,
                                 GraphText& text) const
{
    const GraphTextBox box = drawnAs.Box(picture, text, measure);
    const auto shiftInto = [](double low, double high, double from, double to) {
        double shift = to > high ? high - to : 0.0;
        if (from + shift < low)
            shift = low - from;
        return WholeShift(shift);
    };
    text.x += shiftInto(m_left, m_right, box.left, box.right);
    text.y += shiftInto(m_top, m_bottom, box.top, box.bottom);
}

// Moves a text in the plot right of every y label that the target draws it
// into, at least a label gap: at the foot of the curve a gap's label would
// otherwise stand on the line of "0.0" and read as one word with it.
void SimpleGraph::KeepClearOfYLabels(const CGraphPicture& picture, const GraphTextBoxes& drawnAs,
                                     GraphTextMeasure& measure, GraphText& text) const
{
    const double gap = LabelGap(picture, drawnAs, measure);
    const GraphTextBox box = drawnAs.Box(picture, text, measure);
    double shift = 0.0;
    for (GraphText label : YLabels()) {
        label.text = std::string(zb::graphtext::TrimTextEnd(label.text));  // as the picture keeps it
        const GraphTextBox tick = drawnAs.Box(picture, label, measure);
        if (!box.StandsApartFrom(tick, gap))
            shift = std::max(shift, tick.right + gap - box.left);
    }
    text.x += WholeShift(shift);
}

// The y tick labels, each ending one unit left of the plot.
std::vector<GraphText> SimpleGraph::YLabels() const
{
    const int32_t scaleHeight = kFontHeights[kScaleFont];
    const int32_t decimals = TickDecimals(m_yTicks, 1.0);
    std::vector<GraphText> labels;
    for (size_t i = 0; i < m_yTicks.size(); ++i) {
        const int32_t y = ToY(m_yTicks[i]) - (i == 0 ? scaleHeight : scaleHeight / 2) - 2;
        labels.push_back(MakeText(YTickLabel(m_yTicks[i], decimals) + " ", m_left - 1, y, kScaleFont, 2));
    }
    return labels;
}

void SimpleGraph::DrawLabels(CGraphPicture& picture, const GraphTextBoxes& drawnAs, GraphTextMeasure& measure) const
{
    const GraphText yCaption = YCaptionText();
    const GraphText xCaption = XCaptionText();
    picture.AddText(yCaption);
    picture.AddText(xCaption);
    picture.AddText(MakeText(m_title, m_designWidth / 2, 0, kHeaderFont, 6));

    for (const GraphText& label : YLabels())
        picture.AddText(label);

    std::vector<GraphTextBox> captions;
    for (const GraphText* caption : {&yCaption, &xCaption}) {
        if (!caption->text.empty())
            captions.push_back(drawnAs.Box(picture, *caption, measure));
    }
    for (const GraphText& label : ArrangeXLabels(picture, drawnAs, measure, captions))
        picture.AddText(label);
}

// The x labels, each centred below its tick but kept inside the picture.
// Where they do not stand apart in one row, they alternate between two rows
// where each clears the captions, or else every so many are shown in one
// row, leaving out one that would run into a caption.
std::vector<GraphText> SimpleGraph::ArrangeXLabels(const CGraphPicture& picture, const GraphTextBoxes& drawnAs,
                                                   GraphTextMeasure& measure,
                                                   const std::vector<GraphTextBox>& captions) const
{
    const double gap = LabelGap(picture, drawnAs, measure);
    const int32_t decimals = TickDecimals(m_xTicks, m_flowDivisor);
    std::vector<PlacedLabel> labels;
    for (const double tick : m_xTicks) {
        GraphText label = MakeText(FormatAxisNumber(tick / m_flowDivisor, decimals, nullptr, m_decimalSeparator),
                                   ToX(tick) + 2, m_bottom, kScaleFont, 6);
        const GraphTextBox box = drawnAs.Box(picture, label, measure);
        double shift = 0.0;
        if (box.right > m_designWidth)
            shift = m_designWidth - box.right;
        if (box.left + shift < 0)
            shift = -box.left;
        label.x += WholeShift(shift);
        labels.push_back({label, drawnAs.Box(picture, label, measure)});
    }

    const double bottom = m_designHeight;
    if (auto oneRow = ArrangeLabels(labels, 1, false, captions, gap, bottom))
        return *oneRow;
    if (auto twoRows = ArrangeLabels(labels, 1, true, captions, gap, bottom))
        return *twoRows;
    for (size_t stride = 2; stride <= labels.size(); ++stride) {
        if (auto everyFew = ArrangeLabels(labels, stride, false, captions, gap, bottom))
            return *everyFew;
    }
    return {};
}

void SimpleGraph::DrawMarkers(CGraphPicture& picture) const
{
    const int32_t markerHeight = kFontHeights[kMarkerFont];
    for (size_t i = 0; i < m_xMarkers.size(); ++i) {
        const MarkerLine& marker = m_xMarkers[i];
        if (!(m_xMin < marker.value && marker.value < m_xMax))
            continue;
        const int32_t x = ToX(marker.value);
        picture.AddLine(x, m_bottom, x, m_top, marker.color, 1);
        const bool leftHalf = marker.value < (m_xMin + m_xMax) / 2;
        std::string label = marker.label;
        if (!label.empty())
            label = leftHalf ? " < " + label : label + " > ";
        const int32_t y = Truncate(m_bottom - 2.0 * markerHeight * (static_cast<double>(i) + 1));
        picture.AddText(MakeText(std::move(label), x, y, kMarkerFont, leftHalf ? 0 : 2));
    }
    const int32_t offset = Truncate(1.5 * markerHeight);
    for (const MarkerLine& marker : m_yMarkers) {
        if (!(m_yMin < marker.value && marker.value < m_yMax))
            continue;
        const int32_t y = ToY(marker.value);
        picture.AddLine(m_left, y, m_right, y, marker.color, 1);
        const bool lowerHalf = marker.value < (m_yMin + m_yMax) / 2;
        picture.AddText(MakeText(marker.label, m_left + offset, lowerHalf ? y - offset : y + offset, kMarkerFont, 0));
    }
}
