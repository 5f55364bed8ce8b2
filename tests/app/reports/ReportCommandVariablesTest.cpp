// The report's variables from the project, the selected meter and the graph list.
#include "ReportFixtures.h"

#include "app/reports/CReportCommands.h"
#include "app/reports/ReportVariables.h"
#include "common/graph/SimpleGraph.h"
#include "common/numbertext/NumberText.h"
#include "framework/ApplicationTexts.h"
#include "reports/lib/CReport.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>

using zb::test::WaterProject;

namespace {

zb::TextService English()
{
    return ApplicationTexts();
}

zb::TextService German()
{
    return zb::test::LanguageTexts("de");
}

// Fills a CReport from the first meter result, where at(0) throws if there is none, plus the given
// graph list and language. The [] operator reads one variable back.
struct Filled {
    CReport report;
    explicit Filled(const CProjectData& project, const GraphList& graphs = {},
                    const zb::TextService& language = English())
    {
        SetReportVariables(report, project, project.m_meterResults.at(0), graphs, language);
    }
    std::string operator[](const std::string& name) const { return report.GetVariable(name); }
};

TEST(ReportVariablesTest, WaterProjectFillsEveryTextOfTheReport)
{
    // With no graphs, NUM_PAGES is "1" and FLOW_REF is empty. FLOW_RANGE lacks the unit that
    // FLOW_RANGE_TEXT adds.
    const Filled v(WaterProject());
    EXPECT_EQ(v["LANGUAGE"], "en");
    EXPECT_EQ(v["APP_NAME"], "Zentrobalt");
    EXPECT_EQ(v["CUSTOMER"], "Hydro Works Ltd.\nPlant 7");
    EXPECT_EQ(v["TAG_NO"], "FT-101");
    EXPECT_EQ(v["SUB_NAME"], "Water (H2O)");
    EXPECT_EQ(v["TEMP_VAL"], "20.0");
    EXPECT_EQ(v["PRESS_REF"], "gauge");
    EXPECT_EQ(v["DENS_VAL"], "998.2");
    EXPECT_EQ(v["DENS_REF"], "operation");
    EXPECT_EQ(v["FLOW_TYPE"], "Mass flow");
    EXPECT_EQ(v["FLOW_MAX"], "1000.0");
    EXPECT_EQ(v["FLOW_REF"], "");
    EXPECT_EQ(v["FLOW_RANGE"], "50.0 ... 1000.0");
    EXPECT_EQ(v["FLOW_RANGE_TEXT"], "50.0 ... 1000.0 kg/h");
    EXPECT_EQ(v["PD_UNI"], "bar");
    EXPECT_EQ(v["VEL_UNI"], "m/s");
    EXPECT_EQ(v["CALC_CORE_VERSION"], "1.0.0.2");
    EXPECT_EQ(v["METER"], "ZB 25 S");
    EXPECT_EQ(v["NUM_PAGES"], "1");
}

TEST(ReportVariablesTest, ReferencesAndFluidNamesByCase)
{
    struct Case {
        const char* what;
        int aggregate;
        int flowType;
        int volumeReference;
        int pressureReference;
        const char* name;
        const char* formula;
        double concentration;
        const char* flowRef;
        const char* pressRef;
        const char* flowTypeText;
        const char* subName;
    };
    // Read from the cases: flow reference is "norm." for 1 and "operation" for 2 only with gas and
    // volume flow, and empty otherwise. Pressure reference 1 gives "gauge", 2 "abs." and 0 "?". A
    // blank name with no formula falls back to "Liquid" or "Gas". The concentration is shown only
    // beside a formula, not at 100 and not when it is NaN.
    const Case cases[] = {
        {"liquid volume flow", 1, 2, 1, 2, "Water", "H2O", 100.0, "", "abs.", "Volume flow", "Water (H2O)"},
        {"gas norm volume", 2, 2, 1, 1, "Air", "", 100.0, "norm.", "gauge", "Volume flow", "Air"},
        {"gas operating volume", 2, 2, 2, 1, "", "CO2", 100.0, "operation", "gauge", "Volume flow", "CO2"},
        {"gas mass flow", 2, 1, 1, 1, "Air", "", 100.0, "", "gauge", "Mass flow", "Air"},
        {"gas volume without reference", 2, 2, 0, 1, "Air", "", 100.0, "", "gauge", "Volume flow", "Air"},
        {"codes out of range", 1, 0, 0, 0, " ", "", 100.0, "", "?", "?", "Liquid"},
        {"formula with concentration", 1, 1, 0, 1, "", "H2SO4", 98.0, "", "gauge", "Mass flow", "H2SO4 98.0 %"},
        {"concentration that a file held as no number", 1, 1, 0, 1, "", "H2SO4", NAN, "", "gauge", "Mass flow",
         "H2SO4"},
        {"name keeps concentration hidden", 1, 1, 0, 1, "Brine", "", 20.0, "", "gauge", "Mass flow", "Brine"},
        {"nameless gas", 2, 1, 0, 1, "", "", 100.0, "", "gauge", "Mass flow", "Gas"},
    };
    for (const Case& c : cases) {
        CProjectData project = WaterProject();
        project.m_substance.aggregate = c.aggregate;
        project.m_maxFlow.flowtype = c.flowType;
        project.m_maxFlow.volumereference = c.volumeReference;
        project.m_substance.pressurereference = c.pressureReference;
        project.m_substance.name = c.name;
        project.m_substance.formula = c.formula;
        project.m_substance.concentration = c.concentration;
        const Filled v(project);
        EXPECT_EQ(v["FLOW_REF"], c.flowRef) << c.what;
        EXPECT_EQ(v["PRESS_REF"], c.pressRef) << c.what;
        EXPECT_EQ(v["FLOW_TYPE"], c.flowTypeText) << c.what;
        EXPECT_EQ(v["SUB_NAME"], c.subName) << c.what;
    }
}

TEST(ReportVariablesTest, GraphListDecidesCaptionsTablesAndPageCount)
{
    struct Case {
        GraphList graphs;
        const char* pages;
        std::vector<std::string> captions;  // GRAPH0..2
        std::vector<std::string> firstY;  // DataTable0..2 .y.1
    };
    // Per the captions, codes 1, 2 and 3 are error, pressure drop and velocity. Two or more
    // entries make two pages. Unused slots, and the unknown code 7, get no caption and no rows.
    // Duplicates each fill their own slot.
    const Case cases[] = {
        {{2, 1, 3}, "2", {"Delta p\n[bar]", "Error %", "Velocity\n[m/s]"}, {"0.000000", "0.500", "0.000000"}},
        {{1}, "1", {"Error %", "", ""}, {"0.500", "", ""}},
        {{}, "1", {"", "", ""}, {"", "", ""}},
        {{1, 1, 1}, "2", {"Error %", "Error %", "Error %"}, {"0.500", "0.500", "0.500"}},
        {{3, 7}, "2", {"Velocity\n[m/s]", "", ""}, {"0.000000", "", ""}},  // an unknown choice has no caption
    };
    for (const Case& c : cases) {
        const Filled v(WaterProject(), c.graphs);
        EXPECT_EQ(v["NUM_PAGES"], c.pages);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v["GRAPH" + std::to_string(i) + "_VALUE_CAPTION"], c.captions[static_cast<std::size_t>(i)]);
            EXPECT_EQ(v["DataTable" + std::to_string(i) + ".y.1"], c.firstY[static_cast<std::size_t>(i)]);
            EXPECT_EQ(v.report.GetRowCount("DataTable" + std::to_string(i) + ".x") > 0,
                      !c.firstY[static_cast<std::size_t>(i)].empty());
        }
    }
}

// The water project with an error table of 22 distinct points: flows
// 100 + 10 c, errors 1 + c / 4 except -1 in the negative column; mode nominal.
CProjectData WithErrorTable(int negativeColumn)
{
    CProjectData project = WaterProject();
    MeterResult& result = project.m_meterResults[0];
    // Row 0 holds the flows and row 1 the errors, across 22 columns.
    result.m_errorTable.SetSize(22, 2);
    for (int c = 0; c < 22; ++c) {
        result.m_errorTable.Cell(0, c) = 100.0 + 10.0 * c;
        result.m_errorTable.Cell(1, c) = c == negativeColumn ? -1.0 : 1.0 + 0.25 * c;
    }
    result.m_graphMode = {2, 0, 0};
    return project;
}

// Rows are numbered from 1. Row 6 is column 5: flow 100 + 10·5 = 150, whose negative error leaves
// the cell empty. Row 21 still holds the last point, flow 100 + 10·21 = 310 and error 1 + 0.25·21
// = 6.25.
TEST(ReportVariablesTest, TableRowsKeepTheLastPointAndLeaveNegativeValuesEmpty)
{
    CProjectData project = WithErrorTable(5);
    MeterResult& result = project.m_meterResults[0];
    const Filled v(project, {1});
    EXPECT_EQ(v.report.GetRowCount("DataTable0.x"), static_cast<int>(kReportTableRows));
    EXPECT_EQ(v["DataTable0.x.21"], "310");  // the last point survives
    EXPECT_EQ(v["DataTable0.y.21"], "6.25");
    EXPECT_EQ(v["DataTable0.x.6"], "150");
    EXPECT_EQ(v["DataTable0.y.6"], "");  // negative: empty cell beside its flow

    // Mode "user" ends the table at the operating flow, which stays in the last row.
    project.m_maxFlow.value = 200.0;  // column 10
    result.m_graphMode = {1, 0, 0};
    const Filled user(project, {1});
    const int rows = user.report.GetRowCount("DataTable0.x");
    // Mode 1 (user) ends the table at the operating flow of 200 set above. The last row, found by
    // the row count, must hold it.
    EXPECT_EQ(user["DataTable0.x." + std::to_string(rows)], "200");
}

// A flow at or above the velocity or choked-flow limit has no value: the
// table ends before it, as the graph does.
TEST(ReportVariablesTest, TableRowsEndBeforeTheFlowLimits)
{
    CProjectData project = WithErrorTable(-1);
    MeterResult& result = project.m_meterResults[0];
    // DBL_MAX switches off the choked limit. In the first pair the velocity limit of 150 excludes
    // flow 150. In the second, the choked limit of 145 excludes it before the velocity limit of
    // 300 is reached. Either way row 5, column 4, is last: flow 140 and error 1 + 0.25·4 = 2.00.
    for (const auto& [choked, velocity] : {std::pair{DBL_MAX, 150.0}, std::pair{145.0, 300.0}}) {
        result.m_chokedFlowLimit = choked;
        result.m_maxVelocityLimit = velocity;
        const Filled v(project, {1});
        EXPECT_EQ(v.report.GetRowCount("DataTable0.x"), 5) << choked;
        EXPECT_EQ(v["DataTable0.x.5"], "140") << choked;
        EXPECT_EQ(v["DataTable0.y.5"], "2.00") << choked;
    }
}

// A meter too fast already at its smallest flow: the core's range ends
// before it starts. The range reads as words without a unit, in either
// language, and no table has a row.
TEST(ReportVariablesTest, AMeterWithoutValidFlowHasWordsForItsRangeAndNoRows)
{
    CProjectData project = WaterProject();
    MeterResult& result = project.m_meterResults[0];
    // A valid flow range that ends at 0 leaves nothing to show.
    result.m_maxValidFlow = 0.0;
    result.m_maxVelocityLimit = 100.0;
    const std::pair<zb::TextService, const char*> languages[] = {{English(), "no valid flow"},
                                                                 {German(), "kein g\xC3\xBCltiger Durchfluss"}};
    for (const auto& [language, words] : languages) {
        const Filled v(project, CReportCommands::DefaultGraphs(), language);
        EXPECT_EQ(v["FLOW_RANGE"], words);
        EXPECT_EQ(v["FLOW_RANGE_TEXT"], words);
        for (const char* table : {"DataTable0.x", "DataTable1.x", "DataTable2.x"})
            EXPECT_EQ(v.report.GetRowCount(table), 0) << words << " " << table;
    }
}

TEST(ReportVariablesTest, GraphModeOutsideItsRangeCountsAsDefault)
{
    CProjectData project = WaterProject();
    project.m_maxFlow.value = 500.0;
    MeterResult& result = project.m_meterResults[0];
    result.m_graphMode = {0, 0, 0};
    const Filled byDefault(project, {2});
    // The third entry is the pressure drop mode. 77 is out of range, so it must give the same rows
    // as 0, and StoredGraphMode returns 0.
    result.m_graphMode = {0, 0, 77};
    const Filled foreign(project, {2});
    EXPECT_EQ(foreign.report.GetRowCount("DataTable0.x"), byDefault.report.GetRowCount("DataTable0.x"));
    EXPECT_EQ(StoredGraphMode(result, PRESSUREDROP_GRAPH), 0);
    // −1 reads as 0, while 2 and 1 are kept, so 1 and 2 lie in the valid range.
    result.m_graphMode = {-1, 2, 1};
    EXPECT_EQ(StoredGraphMode(result, ERROR_GRAPH), 0);
    EXPECT_EQ(StoredGraphMode(result, VELOCITY_GRAPH), 2);
    EXPECT_EQ(StoredGraphMode(result, PRESSUREDROP_GRAPH), 1);
}

TEST(ReportVariablesTest, DecimalsByMagnitude)
{
    // The cases follow three significant digits, decimals = 2 − floor(log10|v|), clamped to 0 and
    // kMaxShownDecimals; 0 and NaN give 6. For example, 8.6e-6 has floor −6, giving 8 decimals,
    // and −1e9 gives 0.
    const std::pair<double, int> cases[] = {
        {100, 0}, {99.9, 1}, {1, 2},    {0.5, 3}, {-0.05, 4},  {0.001, 5},  {0.0009, 6}, {0, 6},
        {NAN, 6}, {-1e9, 0}, {0.01, 4}, {0.1, 3}, {0.0001, 6}, {8.6e-6, 8}, {1e-15, 17}, {1e-40, kMaxShownDecimals}};
    for (const auto& [value, decimals] : cases)
        EXPECT_EQ(DecimalsForValue(value), decimals) << value;
}

// A meter's small flows in kg/s: the range and the table rows keep their
// significant digits, where six decimals showed "0.0 ... 0.000002".
TEST(ReportVariablesTest, SmallFlowsKeepTheirSignificantDigits)
{
    CProjectData project = WaterProject();
    project.m_maxFlow.value = 0.0000012;
    project.m_maxFlow.unitname = "kg/s";
    MeterResult& result = project.m_meterResults[0];
    result.m_minValidFlow = 0.00000036;
    result.m_maxValidFlow = 0.0000015;
    // The flow row of all three tables is set to 3.6e-7 + 4e-8·c, so the first x is 3.6e-7. By the
    // rule above that gives 9 decimals, "0.000000360".
    for (DataTable* table : {&result.m_errorTable, &result.m_velocityTable, &result.m_pressureDropTable})
        for (int c = 0; c < table->ColumnCount(); ++c)
            table->Cell(0, c) = 0.00000036 + 0.00000004 * c;
    result.m_velocityTable.Cell(1, 0) = 0.0000123;
    project.RememberCalculatedInput();
    // The range drops the trailing zero that the table cell keeps. In German both use a decimal
    // comma.
    for (const auto& [language, range, x, velocity] :
         {std::tuple{English(), "0.00000036 ... 0.0000015", "0.000000360", "0.0000123"},
          {German(), "0,00000036 ... 0,0000015", "0,000000360", "0,0000123"}}) {
        const Filled v(project, {1, 3}, language);
        EXPECT_EQ(v["FLOW_RANGE"], range);
        EXPECT_EQ(v["FLOW_RANGE_TEXT"], std::string(range) + " kg/s");
        EXPECT_EQ(v["DataTable0.x.1"], x);
        EXPECT_EQ(v["DataTable1.y.1"], velocity);
    }
}

TEST(ReportVariablesTest, GermanUsesItsCaptionsAndDecimalComma)
{
    CProjectData project = WaterProject();
    project.m_substance.formula = "NaCl";
    project.m_substance.concentration = 99.99;
    const Filled v(project, {1, 3}, German());
    EXPECT_EQ(v["LANGUAGE"], "de");
    EXPECT_EQ(v["DENS_VAL"], "998,2");
    // With a formula present, the name, the formula in parentheses and the concentration with two
    // decimals all show.
    EXPECT_EQ(v["SUB_NAME"], "Water (NaCl) 99,99 %");
    EXPECT_EQ(v["FLOW_TYPE"], "Massedurchfluss");
    EXPECT_EQ(v["FLOW_RANGE_TEXT"], "50,0 ... 1000,0 kg/h");
    EXPECT_EQ(v["GRAPH0_VALUE_CAPTION"], "Fehler %");
    EXPECT_EQ(v["GRAPH1_VALUE_CAPTION"], "Geschw.\n[m/s]");
    EXPECT_EQ(v["DataTable0.y.1"], "0,500");
}

TEST(ReportVariablesTest, CustomerTextsAreNeverExpandedAgain)
{
    CProjectData project = WaterProject();
    project.m_commission.m_tagNo = "$TAG_NO";
    project.m_commission.m_reference = "$METER %s %n";
    const Filled v(project);
    // Customer texts go in as literal values. One expansion replaces $TAG_NO and $REFERENCE, and
    // the "$TAG_NO", "$METER", "%s" and "%n" they contain stay as written.
    EXPECT_EQ(v.report.ExpandVariables("$TAG_NO $REFERENCE"), "$TAG_NO $METER %s %n");
}

// A file's megabyte texts reach the report as the data page keeps them.
TEST(ReportVariablesTest, CustomerTextsAreWhatTheDataPageKeeps)
{
    CProjectData project = WaterProject();
    CommissionData& c = project.m_commission;
    c.m_customer = "Line\r\n" + std::string(1 << 20, '1');
    c.m_tagNo = std::string(1 << 20, '7');
    c.m_reference = std::string(100, 'R');
    c.m_paNo = "PA 47110815";
    c.m_vkNo = "VK 8150000";
    c.m_pos = "12345";
    const Filled v(project);
    // Each text is cut to its own length. The customer keeps "Line\r\n" plus 511 − 5 ones. Tag and
    // reference keep 70 characters, PA and VK numbers keep 9, and the position keeps 4.
    EXPECT_EQ(v.report.GetVariable("CUSTOMER"), "Line\r\n" + std::string(511 - 5, '1'));
    EXPECT_EQ(v.report.GetVariable("TAG_NO"), std::string(70, '7'));
    EXPECT_EQ(v.report.GetVariable("REFERENCE"), std::string(70, 'R'));
    EXPECT_EQ(v.report.GetVariable("PA_NO"), "PA 471108");
    EXPECT_EQ(v.report.GetVariable("VK_NO"), "VK 815000");
    EXPECT_EQ(v.report.GetVariable("POS"), "1234");
}

}  // namespace
