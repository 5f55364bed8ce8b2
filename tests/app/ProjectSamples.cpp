/*
 * Builds a sample project full of awkward text (quotes, ampersands, angle brackets, tabs, CRLF,
 * non-ASCII letters) with two meter results carrying tables and graphs, and gives helpers that
 * compare two projects field by field. Doubles match when exactly equal or within 1e-6, tables
 * match by their serialized bytes, and graphs match by their string form. A test that loads over a
 * SampleProject can compare it with a fresh SampleProject to show that a refused load changed
 * nothing.
 */
#include "ProjectSamples.h"
#include "support/UnitValues.h"

#include "physical/ProcessInputValues.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace { }  // namespace

namespace {

// The exact-equality check comes first, so equal values that are not finite, whose difference
// would give NaN, still pass. Any other pair may differ by at most 1e-6 in absolute terms.
void ExpectNear(double expected, double actual, const std::string& what)
{
    if (expected == actual)
        return;
    EXPECT_NEAR(expected, actual, 1e-6) << what;
}

// Each failure message names the field, so a mismatch reads "temperature.value",
// "pressure.normvalue" and so on.
void ExpectSameValue(const UnitValue& e, const UnitValue& a, const std::string& what)
{
    ExpectNear(e.value, a.value, what + ".value");
    ExpectNear(e.normvalue, a.normvalue, what + ".normvalue");
    EXPECT_EQ(e.unitname, a.unitname) << what;
    EXPECT_EQ(e.unitindex, a.unitindex) << what;
    ExpectNear(e.conversionfactor, a.conversionfactor, what + ".conversionfactor");
    ExpectNear(e.conversionoffset, a.conversionoffset, what + ".conversionoffset");
    EXPECT_EQ(e.conversionflags, a.conversionflags) << what;
}

}  // namespace

// SetSize takes columns first, while Cell takes the row first. Row 0 holds 12.5 * c, so column 2
// gives 25. Every other cell is scale * (c - 3) / (r + 0.3): for c = 0, r = 1 and scale 1 that is
// -3 / 1.3, about -2.3077.
DataTable ResultTable(const char* name, int columns, int rows, double scale)
{
    DataTable table;
    table.SetName(name);
    table.SetSize(columns, rows);
    for (int c = 0; c < columns; ++c) {
        table.Cell(0, c) = 12.5 * c;
        for (int r = 1; r < rows; ++r)
            table.Cell(r, c) = scale * (c - 3) / (r + 0.3);
    }
    return table;
}

// The scale gives each result its own numbers. The velocity limit is DBL_MAX, so a comparison also
// covers the largest double. SampleProject later overwrites m_maxValidFlow.
MeterResult SampleResult(const std::string& meter, double scale)
{
    MeterResult result;
    result.m_meter = meter;
    result.m_dbId = 4711;
    result.m_minValidFlow = 0.125 * scale;
    result.m_maxValidFlow = 1234.5 * scale;
    result.m_chokedFlowLimit = 987.654321 * scale;
    result.m_maxVelocityLimit = DBL_MAX;
    result.m_errorTable = ResultTable("Error", 21, 3, scale);
    result.m_velocityTable = ResultTable("Velocity", 21, 2, 2 * scale);
    result.m_pressureDropTable = ResultTable("PressureDrop", 17, 2, 3 * scale);
    result.m_errorGraph.FromString("F|20|24|18|16|14~L|10|20|30|40|255|2~T|100|200|0|0|0|2|Error | <&> \"%\"~");
    result.m_velocityGraph.FromString("F|20|24|18|16|14~T|5|6|6|90|0|1|m/s~");
    result.m_pressureDropGraph.FromString("F|20|24|18|16|14~L|0|0|800|600|16711680|1~");
    return result;
}

// Copies substance and maximum flow into the input page's value holder, lets ConvertToInternal
// derive its values there, and copies both back, so the sample carries whatever that conversion
// computes.
void ReckonInternalValues(CProjectData& project)
{
    ProcessInputValues page;
    page.m_substance = project.m_substance;
    page.m_maxFlow = project.m_maxFlow;
    page.ConvertToInternal();
    project.m_substance = page.m_substance;
    project.m_maxFlow = page.m_maxFlow;
}

CProjectData SampleProject()
{
    CProjectData project;
    // Every commission text holds characters that a written file must escape or encode, so a save
    // and reload shows whether they survive unchanged.
    project.m_commission.m_customer = "ACME \"Werke\" & Söhne\r\nLine 2\twith tab <x> 'quoted'\r\nÄÖÜ ß €";
    project.m_commission.m_tagNo = "FT-101 <&>";
    project.m_commission.m_reference = "Ref \"7\"";
    project.m_commission.m_paNo = "PA-42";
    project.m_commission.m_vkNo = "VK 'x'";
    project.m_commission.m_pos = "Pos\t3";

    SubstanceData& s = project.m_substance;
    s.name = "Luft";
    s.formula = "N2/O2";
    s.concentration = 99.5;
    s.aggregate = AGGREGATE_GAS;
    s.temperature = zb::test::MakeUnitValue(20.0, 293.0, "°C", 1, 1.0, 273.0);
    s.temperatureEntered = true;
    s.pressure = zb::test::MakeUnitValue(9.0, 10.013, "bar g", 0, 1.0, 0.0);
    s.pressureEntered = true;
    s.pressurereference = 1;
    s.density = zb::test::MakeUnitValue(1.293, 0.001293, "kg/m³", 3, 0.001);
    s.densityreference = 1;
    s.viscosity = zb::test::MakeUnitValue(0.0181, 0.0181, "* mPa s user", -1, 1.0, 0.0, 1);
    s.compressibilityfactor = 0.9987;
    s.rosh = 1.4;
    s.molecularweight = 28.96;

    project.m_maxFlow.value = 120.0;
    project.m_maxFlow.normvalue = 155.16;
    project.m_maxFlow.unitname = "Nm³/h";
    project.m_maxFlow.unitindex = 0;
    project.m_maxFlow.conversionfactor = 1.293;
    project.m_maxFlow.conversionoffset = 0.0;
    project.m_maxFlow.conversionflags = 1;
    project.m_maxFlow.flowtype = FLOWTYPE_VOLUME;
    project.m_maxFlow.volumereference = REFERENCE_STANDARD;

    // Runs only after the substance and maximum flow are fully set, because it reads and rewrites
    // both.
    ReckonInternalValues(project);
    project.m_deviceId = 17;
    project.m_meterType = 3;
    project.m_meterResults.push_back(SampleResult("ZB 15 first", 1.0));
    project.m_meterResults.push_back(SampleResult("ZB 25 <selected> & \"quoted\"", 2.0));
    // Sized for this maximum flow, below both limits.
    for (MeterResult& result : project.m_meterResults)
        result.m_maxValidFlow = project.m_maxFlow.value;
    // Index 1 selects the second of the two results pushed above.
    project.m_selectedResult = 1;
    project.RememberCalculatedInput();
    return project;
}

// The buffer is exactly SerializedSize() bytes long, so two tables compare equal only if their
// whole serialized content matches.
std::vector<std::uint8_t> TableBytes(const DataTable& table)
{
    std::vector<std::uint8_t> bytes(table.SerializedSize());
    std::size_t size = bytes.size();
    table.Serialize(bytes.data(), size);
    return bytes;
}

// `where` prefixes each message, for example "result 1 choked".
void ExpectSameResult(const MeterResult& e, const MeterResult& a, const std::string& where)
{
    EXPECT_EQ(e.m_meter, a.m_meter) << where;
    EXPECT_EQ(e.m_dbId, a.m_dbId) << where;
    ExpectNear(e.m_minValidFlow, a.m_minValidFlow, where + " min flow");
    ExpectNear(e.m_maxValidFlow, a.m_maxValidFlow, where + " max flow");
    ExpectNear(e.m_chokedFlowLimit, a.m_chokedFlowLimit, where + " choked");
    ExpectNear(e.m_maxVelocityLimit, a.m_maxVelocityLimit, where + " velocity limit");
    EXPECT_EQ(e.m_errorGraph.ToString(), a.m_errorGraph.ToString()) << where;
    EXPECT_EQ(e.m_velocityGraph.ToString(), a.m_velocityGraph.ToString()) << where;
    EXPECT_EQ(e.m_pressureDropGraph.ToString(), a.m_pressureDropGraph.ToString()) << where;
    EXPECT_EQ(TableBytes(e.m_errorTable), TableBytes(a.m_errorTable)) << where;
    EXPECT_EQ(TableBytes(e.m_velocityTable), TableBytes(a.m_velocityTable)) << where;
    EXPECT_EQ(TableBytes(e.m_pressureDropTable), TableBytes(a.m_pressureDropTable)) << where;
    EXPECT_EQ(e.m_graphMode, a.m_graphMode) << where;
}

// e is the expected project and a the actual one. The commission is compared through its own
// equality operator, and every other field is compared one by one.
void ExpectSameProject(const CProjectData& e, const CProjectData& a)
{
    EXPECT_EQ(e.m_commission, a.m_commission);
    const SubstanceData& es = e.m_substance;
    const SubstanceData& as = a.m_substance;
    EXPECT_EQ(es.name, as.name);
    EXPECT_EQ(es.formula, as.formula);
    ExpectNear(es.concentration, as.concentration, "concentration");
    EXPECT_EQ(es.aggregate, as.aggregate);
    ExpectSameValue(es.temperature, as.temperature, "temperature");
    EXPECT_EQ(es.temperatureEntered, as.temperatureEntered);
    ExpectSameValue(es.pressure, as.pressure, "pressure");
    EXPECT_EQ(es.pressureEntered, as.pressureEntered);
    EXPECT_EQ(es.pressurereference, as.pressurereference);
    ExpectSameValue(es.density, as.density, "density");
    EXPECT_EQ(es.densityreference, as.densityreference);
    ExpectSameValue(es.viscosity, as.viscosity, "viscosity");
    ExpectNear(es.compressibilityfactor, as.compressibilityfactor, "compressibilityfactor");
    ExpectNear(es.rosh, as.rosh, "rosh");
    ExpectNear(es.molecularweight, as.molecularweight, "molecularweight");
    ExpectSameValue(e.m_maxFlow, a.m_maxFlow, "maxflow");
    EXPECT_EQ(e.m_maxFlow.flowtype, a.m_maxFlow.flowtype);
    EXPECT_EQ(e.m_maxFlow.volumereference, a.m_maxFlow.volumereference);
    EXPECT_EQ(e.m_deviceId, a.m_deviceId);
    EXPECT_EQ(e.m_meterType, a.m_meterType);
    EXPECT_EQ(e.m_selectedResult, a.m_selectedResult);
    // ASSERT_EQ returns from this function on a count mismatch, so the loop below never indexes
    // past the shorter vector; the velocity factor and unit are then not checked.
    ASSERT_EQ(e.m_meterResults.size(), a.m_meterResults.size());
    for (size_t i = 0; i < e.m_meterResults.size(); ++i)
        ExpectSameResult(e.m_meterResults[i], a.m_meterResults[i], "result " + std::to_string(i));
    ExpectNear(e.m_velocityFactor, a.m_velocityFactor, "velocity factor");
    EXPECT_EQ(e.m_velocityUnit, a.m_velocityUnit);
}

}  // namespace zb::test
