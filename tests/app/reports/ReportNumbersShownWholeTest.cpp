// The report as its reader sees it: poppler's drawing of every printed and
// exported page shows each number and unit whole, beside its label and colon,
// however long the text a field can show; ordinary values keep their places.
#include "ReportFixtures.h"

#include "app/reports/CReportCommands.h"
#include "app/reports/ReportVariables.h"
#include "framework/ApplicationTexts.h"
#include "support/PdfPageView.h"
#include "support/TestEnvironment.h"
#include "support/UnitValues.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace zb::test;
namespace fs = std::filesystem;

namespace {

class ReportNumbersShownWholeTest : public PrintedAndExportedReportTest {
protected:
    // Both pages of both PDFs show every word whole.
    void ExpectEveryWordWhole(const std::string& language)
    {
        for (const fs::path& pdf : PrintAndExport(language))
            EXPECT_THAT(WordsNotShownWhole(pdf), testing::IsEmpty()) << language << " " << pdf.filename();
    }
};

void SetValue(UnitValue& value, double number, const char* unit)
{
    value.value = number;
    value.normvalue = number;
    value.unitname = unit;
}

void ScaleFlows(DataTable& table, double factor)
{
    for (int32_t c = 0; c < table.ColumnCount(); ++c)
        table.Cell(0, c) *= factor;
}

// The process values and flows of a case; the curve tables' flows are scaled
// by flowScale, and the result's range, sized for the maximum flow, ends at it.
struct ProcessNumbers {
    const char* name;
    double temperature;
    double pressure;
    double density;
    const char* densityUnit;
    double viscosity;
    const char* viscosityUnit;
    double maxFlow;
    const char* flowUnit;
    double flowScale;
};

void Apply(CProjectData& project, const ProcessNumbers& numbers)
{
    SubstanceData& fluid = project.m_substance;
    SetValue(fluid.temperature, numbers.temperature,
             "\xC2\xB0"
             "C");
    SetValue(fluid.pressure, numbers.pressure, "bar");
    SetValue(fluid.density, numbers.density, numbers.densityUnit);
    SetValue(fluid.viscosity, numbers.viscosity, numbers.viscosityUnit);
    SetValue(project.m_maxFlow, numbers.maxFlow, numbers.flowUnit);
    MeterResult& result = project.m_meterResults.front();
    for (DataTable* table : {&result.m_errorTable, &result.m_pressureDropTable, &result.m_velocityTable})
        ScaleFlows(*table, numbers.flowScale);
    result.m_minValidFlow = numbers.maxFlow / 20.0;
    result.m_maxValidFlow = numbers.maxFlow;
    project.RememberCalculatedInput();
}

// Numbers longer than their boxes: a number row's box, the flow range's line
// and the table cells; a minus sign beside the colon; the longest texts a
// field shows, small and large.
TEST_F(ReportNumbersShownWholeTest, EveryNumberOfEveryPageIsShownWhole)
{
    const ProcessNumbers cases[] = {
        {"long digits", 20.123456789, 1234.5678912, 1024.640778, "kg/m\xC2\xB3", 0.00184741234, "Pa.s",
         16666.6666666667, "m\xC2\xB3/h", 12345.678},
        {"below zero", -40.1234567, -0.987654321, 998.2, "kg/m\xC2\xB3", 1.002, "mPa s", 1234.5678912, "kg/h", 1.0},
        {"small", 20.0, 2.0, 0.0000125, "kg/m\xC2\xB3", 0.000000405063291139241, "m\xC2\xB2/s",
         0.0000003333333333333333, "kg/s", 0.000000001},
        {"large", 1e15 + 0.125, 1e20, 123456789012345678.0, "kg/m\xC2\xB3", 1e30, "Pa.s", 1e300, "kg/h", 1e20},
    };
    for (const ProcessNumbers& numbers : cases) {
        SCOPED_TRACE(numbers.name);
        project = WaterProject();
        Apply(project, numbers);
        ExpectEveryWordWhole("en");
        ExpectEveryWordWhole("de");
    }
}

// Ordinary values stand where they always stood: each number ends at the
// right of its box, 55 mm from the text's left border, and its unit starts
// 2 mm further on.
TEST_F(ReportNumbersShownWholeTest, OrdinaryValuesKeepTheirPlaces)
{
    constexpr double kPointsPerUnit = 72.0 / 254.0;
    const double numberRight = (250 + 550) * kPointsPerUnit, unitLeft = (250 + 570) * kPointsPerUnit;
    const double kFluidRowsEnd = (150 + 1250) * kPointsPerUnit;
    for (const std::string language : {"en", "de"}) {
        const fs::path pdf = PrintAndExport(language).back();
        const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
        for (const char* number : {"20.0", "2.0", "998.2", "1.002", "1000.0"}) {
            std::string shown = number;
            if (language == "de")
                shown[shown.find('.')] = ',';
            SCOPED_TRACE(language + " " + shown);
            const auto word = std::find_if(words.begin(), words.end(),
                                           [&](const PdfWord& w) { return w.text == shown && w.yMax < kFluidRowsEnd; });
            ASSERT_NE(word, words.end());
            EXPECT_NEAR(word->xMax, numberRight, 1.5);
            const auto unit = std::find_if(words.begin(), words.end(), [&word](const PdfWord& w) {
                return std::abs(w.yMax - word->yMax) < 2.0 && w.xMin > word->xMax;
            });
            ASSERT_NE(unit, words.end());
            EXPECT_NEAR(unit->xMin, unitLeft, 1.0) << unit->text;
        }
        EXPECT_THAT(WordsNotShownWhole(pdf), testing::IsEmpty());
    }
}

}  // namespace
