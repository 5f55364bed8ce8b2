// A meter's curves up to the operating flow, through the real window and the
// real core. The core gives the tables' flows back in the user's unit, the
// operating point's at times a rounding step off the typed number (80 US
// gal/min comes back as 80.00000000000001); the graph is drawn as if the
// table held the typed number, its curves up to the operating point and the
// y axis over it, and the data pane's table ends there.
#include "WholeRoadFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

constexpr int32_t kCelsius = 1, kFahrenheit = 3, kPsi = 6, kKgPerCubicMetre = 29;
constexpr int32_t kUsGallonsPerMinute = 6, kLbPerHour = 78, kTonnesPerHour = 77;

// Water's state, as "Select fluid/gas" gives it, with the pressure gauge.
struct WaterState {
    int32_t temperatureUnit;
    const char* temperature;
    int32_t pressureUnit;
    const char* pressure;
    const char* density;  // kg/m3
    const char* viscosity;  // mPa s
};
constexpr WaterState kWater = {kCelsius, "20", kBar, "1", "998.207", "1.002"};
constexpr WaterState kHotWater = {kFahrenheit, "140", kPsi, "60", "983.195824", "0.466"};

void TypeWaterState(CPageData& page, const WaterState& state)
{
    TypeWater(page);
    Choose(page, datapage::IDC_TEMPERATURE_UNIT, state.temperatureUnit);
    Retype(page, datapage::IDC_TEMPERATURE, state.temperature);
    Choose(page, datapage::IDC_PRESSURE_UNIT, state.pressureUnit);
    Retype(page, datapage::IDC_PRESSURE, state.pressure);
    Choose(page, datapage::IDC_DENSITY_UNIT, kKgPerCubicMetre);
    Retype(page, datapage::IDC_DENSITY, state.density);
    Retype(page, datapage::IDC_VISCOSITY, state.viscosity);
}

// The curve's graph as the meters page draws it, of the result with the
// typed flow in place of the table's flow nearest it.
CGraphPicture DrawnWithTheTypedFlow(MeterResult result, const CurveTab& curve)
{
    DataTable& table = result.*curve.table;
    const double typed = g_projectData.m_maxFlow.value;
    int32_t nearest = 0;
    for (int32_t column = 1; column < table.ColumnCount(); ++column) {
        if (std::fabs(table.Cell(0, column) - typed) < std::fabs(table.Cell(0, nearest) - typed))
            nearest = column;
    }
    table.Cell(0, nearest) = typed;
    DrawResultGraph(result, curve, g_projectData, &TestApp().DeviceDatabase(), "en", '.');
    return result.*curve.picture;
}

class OperatingFlowGraphTest : public WholeRoadTest { };

TEST_F(OperatingFlowGraphTest, CurvesReachTheOperatingFlowInEveryFlowUnit)
{
    constexpr int kProcessMeters = 0, kLowFlowMeters = 1;
    const struct {
        int meterType;
        const WaterState* water;
        int32_t flowType;
        int32_t flowUnit;
        const char* maxFlow;
        const char* meter;
        const char* lastRow;
    } cases[] = {
        {kProcessMeters, &kHotWater, FLOWTYPE_VOLUME, kUsGallonsPerMinute, "80", "TM Split 80 316L", "80.0"},
        {kProcessMeters, &kWater, FLOWTYPE_VOLUME, kUsGallonsPerMinute, "20", "TM Split 15 316L", "20.0"},
        {kProcessMeters, &kWater, FLOWTYPE_MASS, kLbPerHour, "370", "TM Split 15 316L", "370.0"},
        {kLowFlowMeters, &kWater, FLOWTYPE_MASS, kTonnesPerHour, "0.000072", "TM Micro 1 316L", "0.000072"},
        // A grid flow lies within a thousandth below the operating flow: the table ends at the latter.
        {kLowFlowMeters, &kWater, FLOWTYPE_MASS, kLbPerHour, "145", "TM Micro 3 316L", "145.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maxFlow) + " " + c.meter);
        m_boxes.answer = IDNO;
        ASSERT_TRUE(m_frame->Document()->FileNew());
        QTest::mouseClick(m_view->PreselectionPage()->Button(c.meterType), Qt::LeftButton);
        CPageData& page = *m_view->DataPage();
        TypeWaterState(page, *c.water);
        Choose(page, datapage::IDC_FLOW_TYPE, c.flowType);
        Choose(page, datapage::IDC_FLOW_UNIT, c.flowUnit);
        Retype(page, datapage::IDC_FLOW_MAX, c.maxFlow);
        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        m_boxes.texts.clear();

        const int index = ClickRow([&](const MeterResult& result) { return result.m_meter == c.meter; });
        ASSERT_GE(index, 0);
        const MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
        for (const int tab : {0, 1}) {  // pressure drop and velocity, up to the operating flow
            SCOPED_TRACE(tab);
            QTest::mouseClick(m_meters->GraphButton(), Qt::LeftButton);
            m_meters->Tabs()->setCurrentIndex(tab);
            ASSERT_NE(m_meters->Graph()->Picture(), nullptr);
            EXPECT_EQ(m_meters->Graph()->Picture()->ToString(),
                      DrawnWithTheTypedFlow(result, *CurveOfTab(tab)).ToString());
            zb::test::SaveScreenshot(m_frame->grab().toImage(),
                                     std::string("operating-flow-") + c.maxFlow + "-" + std::to_string(tab));

            QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
            const QTableWidget& grid = *m_meters->Grid();
            ASSERT_GT(grid.rowCount(), 1);
            EXPECT_EQ(grid.item(grid.rowCount() - 1, 0)->text().toStdString(), c.lastRow);
        }
        m_frame->Document()->SetModifiedFlag(false);
    }
}

}  // namespace
