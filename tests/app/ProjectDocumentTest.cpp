/*
 * Tests how a project is written to its XML file and read back through CProjectData::SaveXml and
 * LoadXml. Each test works in its own temporary folder, and message boxes are recorded instead of
 * shown, so a test can assert both the file text and every warning or error a load raises. Samples
 * come from SampleProject and are compared with ExpectSameProject, and AsReloaded turns a project
 * into what a save and a load should give back. Helper functions build hand-made documents,
 * results and tables. The table-driven tests then alter one attribute at a time to check which
 * files are refused, which load, and whether a stored meter result is kept or dropped with a
 * warning.
 */
#include "ProjectSamples.h"

#include "app/document/DocumentNumbers.h"
#include "app/document/HexCoding.h"
#include "common/physics/StandardConditions.h"
#include "common/text/TextIds.h"
#include "core/RecordingMessageBoxService.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "physical/ProcessInputValues.h"
#include "platform/files/RegularFile.h"
#include "platform/text/Cp1252.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

namespace fs = std::filesystem;
using zb::test::ExpectSameProject;
using zb::test::SampleProject;

// Writes the text as given, in binary mode so no line ending is translated. The temporary stream
// is closed and flushed at the end of this statement, before any load reads the file.
void WriteFile(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// The project as a file would give it back: only the selected result, now at
// index 0, and the inputs remembered.
CProjectData AsReloaded(CProjectData project)
{
    // A result survives only when an index is selected and the inputs still match the remembered
    // sizing. The copy kept is given graph mode 0,0,0, so a loaded result is expected to carry the
    // reset mode whatever it had before saving.
    if (project.m_selectedResult >= 0 && !project.InputChanged()) {
        MeterResult selected = project.m_meterResults[static_cast<size_t>(project.m_selectedResult)];
        selected.m_graphMode = {0, 0, 0};
        project.m_meterResults = {selected};
        project.m_selectedResult = 0;
    } else {
        // In every other case, with nothing selected or inputs changed since sizing, the project
        // is expected to load with no results and -1 as the selection.
        project.m_meterResults.clear();
        project.m_selectedResult = -1;
    }
    return project;
}

// Gives each test a fresh temporary folder and records every message box that a load or save
// raises in m_boxes, so tests can check the exact text, caption and flags.
class ProjectDocumentTest : public ::testing::Test {
protected:
    fs::path File(const std::string& name) const { return m_folder / name; }

    fs::path m_folder = zb::test::MakeTempDir("zbt");
    zb::test::RecordingMessageBoxService m_boxes;
    // Declared after m_boxes. Members are built in declaration order, so the recorder exists
    // before the override points the service at it, and the override is undone first when the
    // fixture is destroyed.
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST_F(ProjectDocumentTest, SaveLoadSaveKeepsEveryFieldAndEveryByte)
{
    CProjectData project = SampleProject();
    // Sets a non-zero graph mode on the second result. AsReloaded resets the mode of the result it
    // keeps, so the comparison expects the loaded result to have 0,0,0.
    project.m_meterResults[1].m_graphMode = {1, 2, 1};
    ASSERT_TRUE(project.SaveXml(File("a.zbt")));

    CProjectData loaded;
    // Version strings set before loading must come out unchanged, so a load is expected to leave
    // the program and unit database versions as they were.
    loaded.m_programVersion = "program 1";
    loaded.m_unitsDbVersion = "units 7";
    ASSERT_TRUE(loaded.LoadXml(File("a.zbt"), ApplicationTexts()));
    ExpectSameProject(AsReloaded(project), loaded);
    EXPECT_EQ(loaded.m_selectedResult, 0);
    EXPECT_FALSE(loaded.InputChanged());
    EXPECT_EQ(loaded.m_programVersion, "program 1");
    EXPECT_EQ(loaded.m_unitsDbVersion, "units 7");
    // A clean file raises no message box at all.
    EXPECT_TRUE(m_boxes.boxes.empty());

    ASSERT_TRUE(loaded.SaveXml(File("b.zbt")));
    // Save, load and save again must give identical bytes. Every field written must therefore be
    // read back without any change of format or digits.
    EXPECT_EQ(zb::test::ReadWholeFile(File("a.zbt")), zb::test::ReadWholeFile(File("b.zbt")));
}

TEST_F(ProjectDocumentTest, TextsSurviveExactly)
{
    // Empty and blank texts, lone and paired line breaks, a tab, entity-like text, the CDATA end
    // marker, multi-byte UTF-8 and control characters. Each text goes both into element content
    // (the customer) and into attributes.
    const char* texts[] = {
        "", "  ", " a ", "\r\n", "\t", "\r", "a\r\nb\n", "&amp;", "]]>", "\xC3\xBC\xE2\x82\xAC", "\x01\x1F"};
    for (const char* text : texts) {
        CProjectData project;
        project.m_commission.m_customer = text;
        project.m_commission.m_pos = text;
        project.m_substance.name = text;
        project.m_substance.temperature.unitname = text;
        ASSERT_TRUE(project.SaveXml(File("t.zbt")));
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("t.zbt"), ApplicationTexts()));
        EXPECT_EQ(loaded.m_commission.m_customer, text);
        EXPECT_EQ(loaded.m_commission.m_pos, text);
        EXPECT_EQ(loaded.m_substance.name, text);
        EXPECT_EQ(loaded.m_substance.temperature.unitname, text);
    }
}

// A temperature field left empty is saved as an empty value and opens empty
// again, while a typed 0 stays 0 degrees C; a file without a temperature
// value has none.
TEST_F(ProjectDocumentTest, AnEmptyTemperatureOrPressureOpensEmptyAndATypedZeroAsZero)
{
    // Celsius with an offset of 273, so an internal value is the typed value plus 273. Gauge bar
    // has internal value 1.013 when 0 is typed.
    const UnitValue celsius = zb::test::MakeUnitValue(0.0, 273.0, "°C", 1, 1.0, 273.0);
    const UnitValue barGauge = zb::test::MakeUnitValue(0.0, 1.013, "bar g", 0, 1.0, 0.0);
    // Member pointers let one loop drive both the temperature and the pressure fields together
    // with their entered flags.
    const struct {
        const char* what;
        UnitValue SubstanceData::*value;
        bool SubstanceData::*entered;
        const UnitValue& unit;
        bool isEntered;
        double typed;
        const char* written;
    } cases[] = {
        {"temperature left empty", &SubstanceData::temperature, &SubstanceData::temperatureEntered, celsius, false, 0.0,
         "<temperature value=\"\" normvalue=\"273.000000\" unitname=\"°C\""},
        {"0 °C typed", &SubstanceData::temperature, &SubstanceData::temperatureEntered, celsius, true, 0.0,
         "<temperature value=\"0.000000\" normvalue=\"273.000000\" unitname=\"°C\""},
        {"20 °C typed", &SubstanceData::temperature, &SubstanceData::temperatureEntered, celsius, true, 20.0,
         "<temperature value=\"20.000000\" normvalue=\"293.000000\" unitname=\"°C\""},
        {"gauge pressure left empty", &SubstanceData::pressure, &SubstanceData::pressureEntered, barGauge, false, 0.0,
         "<pressure value=\"\" normvalue=\"1.013000\" unitname=\"bar g\""},
        {"0 bar gauge typed", &SubstanceData::pressure, &SubstanceData::pressureEntered, barGauge, true, 0.0,
         "<pressure value=\"0.000000\" normvalue=\"1.013000\" unitname=\"bar g\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProjectData project = SampleProject();
        UnitValue& value = project.m_substance.*c.value;
        value = c.unit;
        value.value = c.typed;
        // Internal value is the unit's internal value at 0 plus the typed value. For example, 20
        // typed gives 273 + 20 = 293, the normvalue the file line must show.
        value.normvalue = c.unit.normvalue + c.typed;
        project.m_substance.*c.entered = c.isEntered;
        zb::test::ReckonInternalValues(project);
        ASSERT_TRUE(project.SaveXml(File("t.zbt")));
        // When a value is not entered, the value attribute is written empty while normvalue and
        // the unit are still written. Only the empty text tells an empty field from a typed 0.
        EXPECT_NE(zb::test::ReadWholeFile(File("t.zbt")).find(c.written), std::string::npos);
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("t.zbt"), ApplicationTexts()));
        EXPECT_EQ(loaded.m_substance.*c.entered, c.isEntered);
        EXPECT_EQ((loaded.m_substance.*c.value).value, value.value);
        EXPECT_EQ((loaded.m_substance.*c.value).normvalue, value.normvalue);
        // Beyond the single value, the whole substance must compare equal after the round trip.
        EXPECT_TRUE(loaded.m_substance.IsEqual(project.m_substance));
    }
    // A hand-written file with normvalue but no value attribute. Both fields must then read as not
    // entered.
    WriteFile(File("h.zbt"),
              "<zentrobalt version=\"0.1\"><comission/><substance aggregate=\"1\"><temperature "
              "normvalue=\"293\"/><pressure normvalue=\"2\"/></substance><device deviceid=\"0\"/></zentrobalt>");
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(File("h.zbt"), ApplicationTexts()));
    EXPECT_FALSE(loaded.m_substance.temperatureEntered);
    EXPECT_FALSE(loaded.m_substance.pressureEntered);
}

TEST_F(ProjectDocumentTest, FileLayout)
{
    const CProjectData project = SampleProject();
    ASSERT_TRUE(project.SaveXml(File("a.zbt")));
    const std::string text = zb::test::ReadWholeFile(File("a.zbt"));

    // The file starts with the root element and its version, with no XML declaration. Texts escape
    // <, &, >, quotes and apostrophes as entities and tab, CR and LF as character references,
    // while non-ASCII letters stay as UTF-8.
    EXPECT_TRUE(text.starts_with("<zentrobalt version=\"0.1\">\n    <comission tagno=\"FT-101 &lt;&amp;&gt;\" "
                                 "reference=\"Ref &quot;7&quot;\" pano=\"PA-42\" vkno=\"VK &apos;x&apos;\" "
                                 "pos=\"Pos&#x09;3\">ACME &quot;Werke&quot; &amp; Söhne&#x0D;&#x0A;Line 2&#x09;with "
                                 "tab &lt;x&gt; &apos;quoted&apos;&#x0D;&#x0A;ÄÖÜ ß €</comission>\n"))
        << text.substr(0, 600);
    // Pieces that must appear in this order. The gaps between them hold what is not pinned here,
    // such as the density and viscosity values and the rest of the table hex data.
    const char* inOrder[] = {
        "    <substance aggregate=\"2\" name=\"Luft\" formula=\"N2/O2\" concentration=\"99.500000\" "
        "compressibilityfactor=\"0.998700\" rosh=\"1.400000\" molecularweight=\"28.960000\" flowtype=\"2\" "
        "volumereference=\"1\">\n",
        "        <temperature value=\"20.000000\" normvalue=\"293.000000\" unitname=\"°C\" unitindex=\"1\" "
        "conversionflags=\"0\" conversionfactor=\"1.000000\" conversionoffset=\"273.000000\"/>\n",
        "        <pressure value=\"9.000000\" normvalue=\"10.013000\" unitname=\"bar g\" unitindex=\"0\" "
        "conversionflags=\"0\" conversionfactor=\"1.000000\" conversionoffset=\"0.000000\" reference=\"1\"/>\n",
        "        <density ",
        " reference=\"1\"/>\n",
        "        <viscosity ",
        "unitindex=\"-1\" conversionflags=\"1\"",
        "        <maxflow value=\"120.000000\" normvalue=\"0.20062187999999997\" unitname=\"Nm³/h\" unitindex=\"0\" "
        "conversionflags=\"1\" conversionfactor=\"1.293000\" conversionoffset=\"0.000000\"/>\n",
        "    </substance>\n    <device deviceid=\"17\"/>\n    <preselection metertype=\"3\"/>\n",
        "    <result dbid=\"4711\" meter=\"ZB 25 &lt;selected&gt; &amp; &quot;quoted&quot;\" maxflow=\"120.000000\" "
        "minflow=\"0.250000\" chokedflowlimit=\"1975.308642\" maxvelocitylimit=\"none\">\n",
        "        <table type=\"error\">\n            <data>4572726F72000000",
        "</data>\n",
        "            <graph>F|20|24|18|16|14~L|10|20|30|40|255|2~T|100|200|0|0|0|2|Error | &lt;&amp;&gt; "
        "&quot;%&quot;~</graph>\n        </table>\n",
        "        <table type=\"velocity\">\n",
        "        <table type=\"pressuredrop\">\n",
        "    </result>\n</zentrobalt>\n",
    };
    // Each piece is searched for from the end of the previous match, so a piece found only earlier
    // counts as missing. Ending exactly at the file's size shows that nothing follows the closing
    // root and its newline.
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece;
        at = found + std::strlen(piece);
    }
    EXPECT_EQ(at, text.size());
    // No XML declaration is written anywhere in the file.
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
}

TEST_F(ProjectDocumentTest, AHandWrittenFileLoadsIntoTheExpectedModel)
{
    // A fixture file written by hand. It must load into exactly the model built below and save
    // back byte for byte.
    const fs::path fixture = fs::path(ZB_APP_TEST_DATA) / "handwritten.zbt";
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(fixture, ApplicationTexts()));

    CProjectData expected;
    expected.m_commission = {"Müller & Co.\r\nHof 1", "FT-7", "R&D", "PA 1", "VK 2", "3"};
    SubstanceData& s = expected.m_substance;
    s.aggregate = AGGREGATE_LIQUID;
    s.name = "Water";
    s.formula = "H2O";
    s.molecularweight = 18.015;
    s.temperature = zb::test::MakeUnitValue(20.0, 293.0, "°C", 1, 1.0, 273.0);
    s.temperatureEntered = true;
    // 1 bar gauge: the ambient pressure above 1 bar absolute.
    s.pressure = zb::test::MakeUnitValue(1.0, 1.0 + zb::kStandardPressure, "bar", 2);
    s.pressureEntered = true;
    s.pressurereference = PRESSURE_GAUGE;
    s.density = zb::test::MakeUnitValue(998.2, 0.9982, "kg/m³", 29, 0.001);
    s.densityreference = 2;
    s.viscosity = zb::test::MakeUnitValue(1.002, 1.002, "mPa.s", 1);
    // Assigns only the UnitValue base of the maximum flow. The flow type and volume reference are
    // set on the next lines.
    static_cast<UnitValue&>(expected.m_maxFlow) = zb::test::MakeUnitValue(1000.0, 1000.0, "kg/h", 74);
    expected.m_maxFlow.flowtype = FLOWTYPE_MASS;
    expected.m_maxFlow.volumereference = REFERENCE_STANDARD;  // as the data page leaves a mass flow
    expected.m_deviceId = 12;
    expected.m_meterType = 2;
    MeterResult result;
    result.m_dbId = 104;
    result.m_meter = "ZB 25 S";
    result.m_maxValidFlow = 1000.0;
    result.m_minValidFlow = 15.0;
    result.m_maxVelocityLimit = 1234.5;
    // Ten flows up to the maximum flow; each further row runs evenly from
    // its first value to its last.
    const auto table = [](const char* name, std::initializer_list<std::pair<double, double>> rows) {
        constexpr int kFlows = 10;
        DataTable t;
        t.SetName(name);
        t.SetSize(kFlows, 1 + static_cast<int>(rows.size()));
        for (int column = 0; column < kFlows; ++column) {
            // Row 0 holds the flows 100, 200, up to 1000.
            t.Cell(0, column) = 100.0 * (column + 1);
            int row = 1;
            for (const auto& [first, last] : rows)
                t.Cell(row++, column) = first + (last - first) * column / (kFlows - 1);
        }
        return t;
    };
    result.m_errorTable = table("Error", {{0.5, 0.1}, {-0.5, -0.1}});
    result.m_velocityTable = table("Velocity", {{0.25, 2.5}});
    // Well below the inlet pressure, so that every row is reported.
    result.m_pressureDropTable = table("PressureDrop", {{0.01, 0.5}});
    result.m_errorGraph.FromString("F|20|24|18|16|14~L|0|0|800|600|0|1~");
    result.m_velocityGraph.FromString("F|20|24|18|16|14~T|10|20|0|0|0|2|m/s~");
    result.m_pressureDropGraph.FromString("F|20|24|18|16|14~");
    expected.m_meterResults = {result};
    expected.m_selectedResult = 0;
    ExpectSameProject(expected, loaded);
    // A freshly loaded fixture counts as unchanged input, so its stored result stays current.
    EXPECT_FALSE(loaded.InputChanged());

    // Written back, the file is the hand-written one.
    ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
    EXPECT_EQ(zb::test::ReadWholeFile(File("again.zbt")), zb::test::ReadWholeFile(fixture));
}

TEST_F(ProjectDocumentTest, NumbersKeepTheDecimalPointInGerman)
{
    // The German language, and its C locale when the system has one.
    CWinAppEx::Instance()->SetLanguage("de");
    // Copies the current locale name now, because the pointer setlocale returns may be overwritten
    // by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Tries common spellings of the German locale. If none is installed, the check still runs with
    // the German program language alone.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name))
            break;
    }
    const CProjectData project = SampleProject();
    const bool saved = project.SaveXml(File("de.zbt"));
    CProjectData loaded;
    const bool read = loaded.LoadXml(File("de.zbt"), ApplicationTexts());
    // Locale and language are restored before any assertion. A failing ASSERT returns at once and
    // would otherwise leave German settings in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    CWinAppEx::Instance()->SetLanguage("en");

    ASSERT_TRUE(saved && read);
    // Under a German C locale, printf-style formatting writes a decimal comma. Finding 99.500000
    // shows that numbers are written with a point whatever the locale.
    EXPECT_NE(zb::test::ReadWholeFile(File("de.zbt")).find("concentration=\"99.500000\""), std::string::npos);
    // Read back under the same locale, every number must equal the saved one.
    ExpectSameProject(AsReloaded(project), loaded);
}

TEST_F(ProjectDocumentTest, AResultIsSavedOnlyWhileItBelongsToTheInputs)
{
    struct Case {
        const char* name;
        std::function<void(CProjectData&)> change;
        bool written;
    };
    // The sample's selected result is current. Each change breaks one condition for writing it.
    const Case cases[] = {
        {"selected and current", [](CProjectData&) {}, true},
        {"none selected", [](CProjectData& p) { p.m_selectedResult = -1; }, false},
        {"index beyond the results", [](CProjectData& p) { p.m_selectedResult = 2; }, false},
        {"inputs changed after the run", [](CProjectData& p) { p.m_maxFlow.value *= 2.0; }, false},
    };
    for (const Case& c : cases) {
        CProjectData project = SampleProject();
        c.change(project);
        ASSERT_TRUE(project.SaveXml(File("r.zbt"))) << c.name;
        // Whether the result is written is checked in the text itself, then again after loading.
        EXPECT_EQ(zb::test::ReadWholeFile(File("r.zbt")).find("<result") != std::string::npos, c.written) << c.name;
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("r.zbt"), ApplicationTexts())) << c.name;
        // When the result was written, the loaded project holds exactly one result at index 0;
        // otherwise it holds none and the selection is -1.
        EXPECT_EQ(loaded.m_meterResults.size(), c.written ? 1u : 0u) << c.name;
        EXPECT_EQ(loaded.m_selectedResult, c.written ? 0 : -1) << c.name;
    }
}

// A limit is saved with its digits and reads back as itself. One that an
// older version saved with six decimals can read back just above the table
// flow it was: it must be that flow again, or the reloaded walks would show
// the flow at the limit. A limit between table flows stays as read.
TEST_F(ProjectDocumentTest, ALimitThatWasATableFlowReadsBackAsThatFlow)
{
    CProjectData project = SampleProject();
    MeterResult& result = project.m_meterResults[static_cast<size_t>(project.m_selectedResult)];
    // Three table flows. The middle and last carry a seventh decimal, so that six-decimal text no
    // longer equals them.
    result.m_pressureDropTable.SetSize(3, 2);
    result.m_pressureDropTable.Cell(0, 0) = 94.3863;
    result.m_pressureDropTable.Cell(0, 1) = 128.3138736;  // six decimals: 128.313874
    result.m_pressureDropTable.Cell(0, 2) = 162.4999996;  // six decimals: 162.500000
    // The velocity limit equals the middle table flow. The choked limit lies between the middle
    // and last flows.
    result.m_maxVelocityLimit = 128.3138736;
    result.m_chokedFlowLimit = 140.0000004;
    ASSERT_TRUE(project.SaveXml(File("limits.zbt")));
    std::string text = zb::test::ReadWholeFile(File("limits.zbt"));
    const auto limitsRead = [this](double maxVelocity, double choked) {
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("limits.zbt"), ApplicationTexts()));
        ASSERT_EQ(loaded.m_meterResults.size(), 1u);
        EXPECT_EQ(loaded.m_meterResults[0].m_maxVelocityLimit, maxVelocity);
        EXPECT_EQ(loaded.m_meterResults[0].m_chokedFlowLimit, choked);
    };
    // Saved now, both limits are written with enough digits to read back bit for bit.
    limitsRead(128.3138736, 140.0000004);

    // Rewrites the two limits in six-decimal text, the form an older file holds.
    for (const auto& [now, older] : {std::pair{"maxvelocitylimit=\"128.3138736\"", "maxvelocitylimit=\"128.313874\""},
                                     {"chokedflowlimit=\"140.0000004\"", "chokedflowlimit=\"140.000000\""}}) {
        ASSERT_NE(text.find(now), std::string::npos) << now;
        text.replace(text.find(now), std::strlen(now), older);
    }
    WriteFile(File("limits.zbt"), text);
    // 128.313874 is within rounding of table flow 128.3138736, so it reads back as that flow.
    // 140.000000 is near neither 128.31 nor 162.50, so it stays 140.0 and not the 140.0000004 that
    // was once saved.
    limitsRead(128.3138736, 140.0);
}

// A meter's small flows (kg/s) are saved with their digits and read back as
// they were, where six decimals made 0.031 kg/h 0.000009 kg/s, 4.5 % more.
TEST_F(ProjectDocumentTest, SmallFlowsOfAResultReadBackAsTheyWere)
{
    CProjectData project = SampleProject();
    // A tiny maximum flow is typed, recomputed and remembered as the sized input, so the stored
    // result stays current and is written.
    project.m_maxFlow.value = 0.0000125;
    zb::test::ReckonInternalValues(project);
    project.RememberCalculatedInput();
    MeterResult& result = project.m_meterResults[static_cast<size_t>(project.m_selectedResult)];
    // 0.031 kg/h is 0.031 / 3600, about 0.00000861 kg/s, which is smaller than six decimals can
    // hold.
    result.m_minValidFlow = 0.031 / 3600.0;
    result.m_maxValidFlow = 0.0000125;
    result.m_chokedFlowLimit = 0.00000036;
    result.m_maxVelocityLimit = 1.8 / 3600.0;
    ASSERT_TRUE(project.SaveXml(File("small.zbt")));
    // The flow is written with its own digits, 0.0000125, not rounded to six decimals.
    EXPECT_NE(zb::test::ReadWholeFile(File("small.zbt")).find("maxflow=\"0.0000125\""), std::string::npos);

    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(File("small.zbt"), ApplicationTexts()));
    ASSERT_EQ(loaded.m_meterResults.size(), 1u);
    const MeterResult& read = loaded.m_meterResults[0];
    EXPECT_EQ(read.m_minValidFlow, result.m_minValidFlow);
    EXPECT_EQ(read.m_maxValidFlow, result.m_maxValidFlow);
    EXPECT_EQ(read.m_chokedFlowLimit, result.m_chokedFlowLimit);
    EXPECT_EQ(read.m_maxVelocityLimit, result.m_maxVelocityLimit);
    ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
    // A second save of the loaded model must equal the first, byte for byte.
    EXPECT_EQ(zb::test::ReadWholeFile(File("again.zbt")), zb::test::ReadWholeFile(File("small.zbt")));
}

TEST_F(ProjectDocumentTest, AFailedSaveLeavesTheLastGoodFile)
{
    const CProjectData project = SampleProject();
    // A regular file sits where a folder is needed, and the save path lies under it.
    WriteFile(File("plain"), "not a folder");
    EXPECT_FALSE(project.SaveXml(File("plain") / "a.zbt"));
    fs::create_directory(File("folder.zbt"));
    // A folder already has the target name. The save must fail rather than replace it.
    EXPECT_FALSE(project.SaveXml(File("folder.zbt")));
    // The file standing in the way keeps its content.
    EXPECT_EQ(zb::test::ReadWholeFile(File("plain")), "not a folder");

    // Root ignores folder permissions, so the read-only case is checked only for other users.
    if (geteuid() != 0) {
        const fs::path folder = zb::test::MakeTempDir("readonly");
        ASSERT_TRUE(CProjectData().SaveXml(folder / "good.zbt"));
        const std::string good = zb::test::ReadWholeFile(folder / "good.zbt");
        // Read and search but no write on the folder, so no new file can be created in it.
        chmod(folder.c_str(), 0500);
        // The existing file itself stays writable. A failed save with the content unchanged shows
        // the save does not write into the target in place.
        EXPECT_FALSE(project.SaveXml(folder / "good.zbt"));
        // Write access is given back so the folder can be read and removed afterwards.
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(zb::test::ReadWholeFile(folder / "good.zbt"), good);
    }
    // Failed saves report only through their return value, with no message box.
    EXPECT_TRUE(m_boxes.boxes.empty());
}

// A save killed mid-write leaves its hidden full copy beside the project;
// the next save of that project removes it, and nothing of other files: not
// the user's backup nor other tools' temporary files of the same pattern.
TEST_F(ProjectDocumentTest, ASaveRemovesWhatAKilledSaveOfTheProjectLeft)
{
    const CProjectData project = SampleProject();
    // Names a killed save of a.zbt would leave: a dot, the project's file name, then .zentrobalt-
    // and exactly six letters or digits.
    const std::vector<std::string> stale = {".a.zbt.zentrobalt-Xy12Zq", ".a.zbt.zentrobalt-000000"};
    // Near misses that must survive: another project's name, five or seven characters, a hyphen
    // among the six, no leading dot, and other suffixes.
    const std::vector<std::string> kept = {".b.zbt.zentrobalt-Xy12Zq",
                                           ".a.zbt.zentrobalt-Xy12Z",
                                           ".a.zbt.zentrobalt-Xy12Zq7",
                                           ".a.zbt.zentrobalt-Xy-2Zq",
                                           "a.zbt.zentrobalt-Xy12Zq",
                                           ".a.zbt.backup",
                                           ".a.zbt.abc123",
                                           ".a.zbt.Xy12Zq"};
    for (const std::string& name : stale)
        WriteFile(File(name), "a full copy");
    for (const std::string& name : kept)
        WriteFile(File(name), "someone else's");
    // A folder that matches the pattern must not be removed either.
    fs::create_directory(File(".a.zbt.zentrobalt-Folder"));

    ASSERT_TRUE(project.SaveXml(File("a.zbt")));
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(File(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(zb::test::ReadWholeFile(File(name)), "someone else's") << name;
    EXPECT_TRUE(fs::is_directory(File(".a.zbt.zentrobalt-Folder")));
}

// A valid document around the given pieces: water at 20 degrees C, whose
// reading stops at its missing pressure; beside a result the whole fluid
// that it was sized for, 1 bar gauge, 998.2 kg/m3, 1 mPa s and a mass flow
// of 1000 kg/h.
std::string Document(const std::string& rootStart, const std::string& result = "",
                     const std::string& comission = "<comission tagno=\"T\">Kunde</comission>",
                     const std::string& device = "<device deviceid=\"5\"/>")
{
    // Pressure, density, viscosity and maximum flow are written only beside a result. The result
    // case also adds flowtype and volumereference to the substance element.
    const std::string sized = result.empty()
        ? ""
        : "<pressure value=\"1\" normvalue=\"2.013\" unitname=\"bar\" unitindex=\"2\" conversionfactor=\"1\" "
          "conversionoffset=\"0\" reference=\"1\"/>"
          "<density value=\"998.2\" normvalue=\"0.9982\" unitname=\"kg/m³\" unitindex=\"29\" "
          "conversionfactor=\"0.001\" conversionoffset=\"0\" reference=\"2\"/>"
          "<viscosity value=\"1\" normvalue=\"1\" unitname=\"mPa.s\" unitindex=\"1\" conversionfactor=\"1\" "
          "conversionoffset=\"0\"/>"
          "<maxflow value=\"1000\" normvalue=\"1000\" unitname=\"kg/h\" unitindex=\"74\" conversionfactor=\"1\" "
          "conversionoffset=\"0\"/>";
    // Root start, commission, substance with temperature, device, preselection with meter type 4,
    // result, then the closing root, with no whitespace between elements.
    return rootStart + comission + "<substance aggregate=\"1\" name=\"Wasser\"" +
        (result.empty() ? "" : " flowtype=\"1\" volumereference=\"2\"") +
        "><temperature value=\"20\" normvalue=\"293\" unitname=\"°C\" unitindex=\"1\" conversionfactor=\"1\" "
        "conversionoffset=\"273\"/>" +
        sized + "</substance>" + device + "<preselection metertype=\"4\"/>" + result + "</zentrobalt>";
}

// A result sized for the document's maximum flow without limits, or with
// these flows and limits.
std::string ResultWithTables(const std::string& tables,
                             const std::string& numbers = "maxflow=\"1000\" minflow=\"15\" chokedflowlimit=\"NONE\" "
                                                          "maxvelocitylimit=\"\"")
{
    // The default numbers give flows of 1000 and 15, a choked limit of upper-case NONE and an
    // empty velocity limit. The refusal test expects both limits to read as no limit, DBL_MAX.
    return "<result dbid=\"9\" meter=\"M\" " + numbers + ">" + tables + "</result>";
}

std::string Table(const char* type, const std::optional<std::string>& data, const std::optional<std::string>& graph)
{
    // A nullopt leaves the data or graph element out, while an empty string writes it empty. The
    // refusal cases tell these two apart.
    std::string text = std::string("<table type=\"") + type + "\">";
    if (data)
        text += "<data>" + *data + "</data>";
    if (graph)
        text += "<graph>" + *graph + "</graph>";
    return text + "</table>";
}

std::string TableHex(const DataTable& table)
{
    // Encodes the table's bytes as upper-case hex, the form a table's data element holds.
    const std::vector<std::uint8_t> bytes = zb::test::TableBytes(table);
    return HexEncode(bytes.data(), bytes.size());
}

// A number of the fluid element whose text is no finite number is neither 0
// nor the largest number: it stays no number and is saved back as its own
// text. One the project's state sizes with (a gas's gas numbers) is named as
// found in the one warning, drops the result and refuses a gas before
// sizing; one it does not use (a liquid's gas numbers, the concentration) is
// taken as not given without a word and keeps the stored meter, on every
// opening. One the file lacks reads as 0 as in older files, without a word.
TEST_F(ProjectDocumentTest, AFluidNumberWhoseTextIsNoneIsNamedAndSavedBackAsFound)
{
    // Saves the sample as a gas or a liquid, with internal values recomputed and remembered, so
    // the stored result is current and is written.
    const auto saved = [this](int32_t aggregate) {
        CProjectData project = SampleProject();
        project.m_substance.aggregate = aggregate;
        zb::test::ReckonInternalValues(project);
        project.RememberCalculatedInput();
        EXPECT_TRUE(project.SaveXml(File("right.zbt")));
        return zb::test::ReadWholeFile(File("right.zbt"));
    };
    const std::string gas = saved(AGGREGATE_GAS);
    const std::string liquid = saved(AGGREGATE_LIQUID);
    // Replaces the text between the quotes of the attribute. The leading blank in the key keeps
    // the name from matching the tail of a longer attribute name.
    const auto with = [](const std::string& right, const std::string& attribute, const std::string& text) {
        const std::string key = " " + attribute + "=\"";
        const size_t begin = right.find(key) + key.size();
        std::string damaged = right;
        damaged.replace(begin, right.find('"', begin) - begin, text);
        return damaged;
    };
    const struct {
        const char* attribute;
        double SubstanceData::*number;
        const char* label;
        bool sizedForGas;
    } numbers[] = {
        {"concentration", &SubstanceData::concentration, "Concentration", false},
        {"compressibilityfactor", &SubstanceData::compressibilityfactor, "Compr. factor", true},
        {"rosh", &SubstanceData::rosh, "Ratio of spec. heats", true},
        {"molecularweight", &SubstanceData::molecularweight, "Molecular weight", true},
    };
    for (const auto& number : numbers) {
        for (const std::string* right : {&gas, &liquid}) {
            // Only a gas's gas numbers are used in sizing, so only they raise the warning. The
            // concentration is never asked for, in either state.
            const bool asked = number.sizedForGas && right == &gas;
            // Texts that are no finite number: NaN, a word, empty, a decimal comma, an overflow, a
            // hex float and minus infinity. The list also includes the largest finite double and
            // its negative, which the check below expects to read as NaN as well.
            for (const char* text : {"nan", "abc", "", "1,4", "1e400", "0x1p10", "-inf", "1.7976931348623157e308",
                                     "-1.7976931348623157e308"}) {
                // Each damaged text is loaded with no earlier boxes left over, and the same checks
                // run for both states.
                SCOPED_TRACE(std::string(number.attribute) + "=" + text + (right == &gas ? " gas" : " liquid"));
                const std::string damaged = with(*right, number.attribute, text);
                WriteFile(File("damaged.zbt"), damaged);
                m_boxes.boxes.clear();
                CProjectData loaded;
                ASSERT_TRUE(loaded.LoadXml(File("damaged.zbt"), ApplicationTexts()));
                EXPECT_TRUE(std::isnan(loaded.m_substance.*number.number));
                // An unread number does not count as changed input, so it alone does not mark the
                // project as edited.
                EXPECT_FALSE(loaded.InputChanged());
                std::string again = damaged;
                if (asked) {
                    ASSERT_EQ(m_boxes.boxes.size(), 1u);
                    EXPECT_EQ(m_boxes.boxes[0].text,
                              "These values in the project cannot be read as numbers in their units, so they were "
                              "not taken. Please enter them again:\n\n" +
                                  std::string(number.label) + ": " + text + "\n");
                    EXPECT_TRUE(loaded.m_meterResults.empty());
                    // With the result dropped, the resave is expected to be the damaged text cut
                    // at the result element and closed again.
                    again = damaged.substr(0, damaged.find("    <result")) + "</zentrobalt>\n";
                } else {
                    EXPECT_TRUE(m_boxes.boxes.empty());
                    EXPECT_EQ(loaded.m_meterResults.size(), 1u);
                }
                // Saved and opened again, as found, the stored meter with it.
                ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
                EXPECT_EQ(zb::test::ReadWholeFile(File("again.zbt")), again);
                CProjectData reopened;
                ASSERT_TRUE(reopened.LoadXml(File("again.zbt"), ApplicationTexts()));
                EXPECT_EQ(reopened.m_meterResults.size(), loaded.m_meterResults.size());
                // Emptied as a field empties it, it is still the number as found.
                loaded.m_substance.*number.number = 0.0;
                ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
                EXPECT_EQ(zb::test::ReadWholeFile(File("again.zbt"))
                              .find(" " + std::string(number.attribute) + "=\"" + text + "\""),
                          again.find(" " + std::string(number.attribute) + "=\"" + text + "\""));
                // A new value typed by the user replaces the text as found and is written in the
                // usual six-decimal form.
                loaded.m_substance.*number.number = 2.5;
                ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
                EXPECT_NE(zb::test::ReadWholeFile(File("again.zbt"))
                              .find(" " + std::string(number.attribute) + "=\"2.500000\""),
                          std::string::npos);
            }
        }
    }

    // The gas file, because rosh is one of the numbers a gas is sized with.
    const std::string right = gas;
    // An older file without the attribute.
    std::string older = right;
    // Removes the whole attribute, as in a file that predates it.
    older.erase(older.find(" rosh="), std::string(" rosh=\"1.400000\"").size());
    WriteFile(File("older.zbt"), older);
    m_boxes.boxes.clear();
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(File("older.zbt"), ApplicationTexts()));
    EXPECT_EQ(loaded.m_substance.rosh, 0.0);
    // No value is asked for; the gas's stored sizing, which no sizing without it makes, goes.
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, ApplicationTexts().Text(IDS_STORED_SIZING_DOES_NOT_FIT));
}

// A stored result is kept exactly when the internal values saved are those
// that the numbers give as the data page reckons them, within the program's
// tolerance: internal values written with six decimals by older versions keep
// it; a maximum flow edited by hand beside a sizing for another, or any
// internal value that its number does not give, drops it with a word, and the
// model then holds the page's internal values.
TEST_F(ProjectDocumentTest, AStoredResultIsKeptOnlyBesideTheValuesItWasSizedFor)
{
    CProjectData project = SampleProject();
    project.m_substance.aggregate = AGGREGATE_LIQUID;
    zb::test::ReckonInternalValues(project);
    project.RememberCalculatedInput();
    ASSERT_TRUE(project.SaveXml(File("right.zbt")));
    const std::string right = zb::test::ReadWholeFile(File("right.zbt"));
    // Gives the start and length of the normvalue text inside the named element of the saved
    // liquid file.
    const auto normvalueOf = [&right](const std::string& element) {
        const size_t line = right.find("<" + element + " ");
        const size_t begin = right.find("normvalue=\"", line) + std::strlen("normvalue=\"");
        return std::pair{begin, right.find('"', begin) - begin};
    };
    const auto withNormvalue = [&](const std::string& element, const std::string& text) {
        const auto [begin, size] = normvalueOf(element);
        return std::string(right).replace(begin, size, text);
    };
    // Reads the saved normvalue and writes it back with six decimals, the form older versions
    // stored.
    const auto sixDecimals = [&](const std::string& element) {
        const auto [begin, size] = normvalueOf(element);
        return FormatDocumentDouble(ParseDocumentNumber(right.substr(begin, size)).value());
    };
    const struct {
        const char* what;
        std::string text;
        bool kept;
    } cases[] = {
        {"as saved", right, true},
        {"viscosity with six decimals", withNormvalue("viscosity", sixDecimals("viscosity")), true},
        {"maximum flow with six decimals", withNormvalue("maxflow", sixDecimals("maxflow")), true},
        {"maximum flow five times the one sized", withNormvalue("maxflow", "1.0"), false},
        {"density a tenth off", withNormvalue("density", "0.0011637"), false},
        {"internal value none", withNormvalue("maxflow", ""), true},
    };
    // Of the cases, rewritten six-decimal values and an empty maximum-flow normvalue keep the
    // result. A maximum flow or density that the typed numbers do not give drops it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File("case.zbt"), c.text);
        m_boxes.boxes.clear();
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("case.zbt"), ApplicationTexts()));
        EXPECT_EQ(loaded.m_meterResults.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_TRUE(m_boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, ApplicationTexts().Text(IDS_STORED_SIZING_DOES_NOT_FIT));
        EXPECT_EQ(m_boxes.boxes[0].flags, MB_ICONEXCLAMATION);
        // After a drop, the model holds the internal values the data page computes from the typed
        // numbers. These equal the original project's values, not the edited text.
        EXPECT_TRUE(loaded.m_substance.IsEqual(project.m_substance));
        EXPECT_TRUE(loaded.m_maxFlow.IsEqual(project.m_maxFlow));
    }
}

TEST_F(ProjectDocumentTest, DocumentsThatAreRefusedOrRead)
{
    const std::string root = "<zentrobalt version=\"0.1\">";
    // A small result table with 3 columns, as the odd-digit case checks, and its hex text.
    const DataTable small = zb::test::ResultTable("E", 3, 2, 1.0);
    const std::string hex = TableHex(small);
    std::string deep;
    // 200 nested elements inside the commission, which the reader must refuse.
    for (int i = 0; i < 200; ++i)
        deep += "<x>";
    for (int i = 0; i < 200; ++i)
        deep += "</x>";

    // Refused means the load fails with the format error and leaves the model untouched.
    // DropsUnreadableResult means the file loads but its result goes, with a warning.
    enum Outcome { Refused, LoadsWithResult, LoadsWithoutResult, DropsUnreadableResult };
    struct Case {
        const char* name;
        std::string contents;
        Outcome outcome;
        std::function<void(const CProjectData&)> check;
    };
    const auto noCheck = [](const CProjectData&) {};
    // Here versions 0.1, 0.09 and 0.0 load, while 0.2, 0.10, 1, an empty version and a missing
    // version are refused, as are a missing commission or device element. A stray odd hex digit is
    // ignored, but short or non-hex data, a missing or empty data or graph element, and a wrong
    // table type drop the result. The minimum flow may equal the maximum, an empty meter name
    // drops the result, and device ids beyond int are clamped.
    const Case cases[] = {
        {"not XML", "zentrobalt 0.1", Refused, noCheck},
        {"unclosed", "<zentrobalt version=\"0.1\"><comission>", Refused, noCheck},
        {"wrong root", "<zentrobalt2 version=\"0.1\"><comission/><device/></zentrobalt2>", Refused, noCheck},
        {"version 0.2", Document("<zentrobalt version=\"0.2\">"), Refused, noCheck},
        {"version 0.10", Document("<zentrobalt version=\"0.10\">"), Refused, noCheck},
        {"version 1", Document("<zentrobalt version=\"1\">"), Refused, noCheck},
        {"empty version", Document("<zentrobalt version=\"\">"), Refused, noCheck},
        {"no version", Document("<zentrobalt>"), Refused, noCheck},
        {"no comission", Document(root, "", ""), Refused, noCheck},
        {"no device", Document(root, "", "<comission/>", ""), Refused, noCheck},
        {"deep nesting", Document(root, "", "<comission>" + deep + "</comission>"), Refused, noCheck},
        {"version 0.1", Document(root), LoadsWithoutResult,
         [](const CProjectData& p) {
             EXPECT_EQ(p.m_commission.m_customer, "Kunde");
             EXPECT_EQ(p.m_commission.m_tagNo, "T");
             EXPECT_EQ(p.m_substance.name, "Wasser");
             EXPECT_EQ(p.m_substance.temperature.normvalue, 293.0);
             EXPECT_TRUE(p.m_substance.temperatureEntered);
             EXPECT_EQ(p.m_substance.pressure.normvalue, 0.0);  // reading stopped at the missing pressure
             EXPECT_EQ(p.m_substance.rosh, 1.0);
             EXPECT_EQ(p.m_deviceId, 5);
             EXPECT_EQ(p.m_meterType, 4);
         }},
        {"version 0.09", Document("<zentrobalt version=\"0.09\">"), LoadsWithoutResult, noCheck},
        {"version 0.0", Document("<zentrobalt version=\"0.0\">"), LoadsWithoutResult, noCheck},
        {"result without tables", Document(root, ResultWithTables("")), LoadsWithResult,
         [](const CProjectData& p) {
             const MeterResult& r = p.m_meterResults[0];
             EXPECT_EQ(r.m_dbId, 9);
             // Both the upper-case NONE and the empty limit read as no limit, DBL_MAX.
             EXPECT_EQ(r.m_chokedFlowLimit, DBL_MAX);
             EXPECT_EQ(r.m_maxVelocityLimit, DBL_MAX);
             // A result with no table element leaves its tables empty, with no columns.
             EXPECT_EQ(r.m_errorTable.ColumnCount(), 0);
         }},
        {"result with a good table", Document(root, ResultWithTables(Table("error", hex, "F|1|2|3|4|5~"))),
         LoadsWithResult,
         [&](const CProjectData& p) { EXPECT_EQ(zb::test::TableBytes(p.m_meterResults[0].m_errorTable), zb::test::TableBytes(small)); }},
        {"lower-case hex in lines", Document(root, ResultWithTables(Table("error", "\n  " + hex.substr(0, 40) + "\r\n" + hex.substr(40) + "\t\n", "F|1|2|3|4|5~"))),
         LoadsWithResult,
         [&](const CProjectData& p) { EXPECT_EQ(zb::test::TableBytes(p.m_meterResults[0].m_errorTable), zb::test::TableBytes(small)); }},
        {"empty graph element", Document(root, ResultWithTables(Table("velocity", hex, ""))), DropsUnreadableResult,
         noCheck},
        {"table without data", Document(root, ResultWithTables(Table("error", std::nullopt, "F|1|2|3|4|5~"))),
         DropsUnreadableResult, noCheck},
        {"table with empty data", Document(root, ResultWithTables(Table("error", "", "F|1|2|3|4|5~"))),
         DropsUnreadableResult, noCheck},
        {"table without graph", Document(root, ResultWithTables(Table("error", hex, std::nullopt))),
         DropsUnreadableResult, noCheck},
        {"table of another type", Document(root, ResultWithTables(Table("Error", hex, "F|1|2|3|4|5~"))),
         DropsUnreadableResult, noCheck},
        {"short data", Document(root, ResultWithTables(Table("error", hex.substr(0, hex.size() - 16), "F|1|2|3|4|5~"))),
         DropsUnreadableResult, noCheck},
        {"odd digit count", Document(root, ResultWithTables(Table("error", hex + "7", "F|1|2|3|4|5~"))),
         LoadsWithResult,
         [&](const CProjectData& p) { EXPECT_EQ(p.m_meterResults[0].m_errorTable.ColumnCount(), 3); }},
        {"non-hex digits", Document(root, ResultWithTables(Table("error", hex.substr(0, 150) + "G0" + hex.substr(152), "F|1|2|3|4|5~"))),
         DropsUnreadableResult, noCheck},
        {"Windows-1252 bytes", Document(root, "", "<comission tagno=\"Gr\xFC\xDF\">M\xFCller \x80</comission>"),
         LoadsWithoutResult,
         [](const CProjectData& p) {
             // Bytes that are not UTF-8 are read as Windows-1252 and held as UTF-8.
             EXPECT_EQ(p.m_commission.m_customer, "Müller €");
             EXPECT_EQ(p.m_commission.m_tagNo, "Grüß");
         }},
        {"limits as numbers", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"15\" chokedflowlimit=\"1200.5\" maxvelocitylimit=\"none\"")),
         LoadsWithResult,
         [](const CProjectData& p) {
             const MeterResult& r = p.m_meterResults[0];
             EXPECT_EQ(r.m_minValidFlow, 15.0);
             EXPECT_EQ(r.m_maxValidFlow, 1000.0);
             EXPECT_EQ(r.m_chokedFlowLimit, 1200.5);
             // Flows and the choked limit read as written, and a lower-case none also reads as no
             // limit.
             EXPECT_EQ(r.m_maxVelocityLimit, DBL_MAX);
         }},
        // Flows and limits that are no numbers: the result is not read as one.
        {"minflow nan", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"nan\"")), DropsUnreadableResult, noCheck},
        {"maxflow inf", Document(root, ResultWithTables("", "maxflow=\"inf\" minflow=\"36\"")), DropsUnreadableResult, noCheck},
        {"maxflow 1e309", Document(root, ResultWithTables("", "maxflow=\"1e309\" minflow=\"36\"")), DropsUnreadableResult, noCheck},
        {"minflow empty", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"\"")), DropsUnreadableResult, noCheck},
        {"no flows", Document(root, ResultWithTables("", "")), DropsUnreadableResult, noCheck},
        {"choked flow limit text", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"36\" chokedflowlimit=\"abc\"")), DropsUnreadableResult, noCheck},
        {"velocity limit -inf", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"36\" maxvelocitylimit=\"-inf\"")), DropsUnreadableResult, noCheck},
        {"limit with a blank before none", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"36\" chokedflowlimit=\" none\"")), DropsUnreadableResult, noCheck},
        {"limit inf", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"36\" chokedflowlimit=\"inf\"")), DropsUnreadableResult, noCheck},
        {"limit with a decimal comma", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"36\" maxvelocitylimit=\"1,5\"")), DropsUnreadableResult, noCheck},
        // Numbers that no sizing gives.
        {"maxflow 0", Document(root, ResultWithTables("", "maxflow=\"0\" minflow=\"0\"")), DropsUnreadableResult, noCheck},
        {"maxflow -1000", Document(root, ResultWithTables("", "maxflow=\"-1000\" minflow=\"-2000\"")), DropsUnreadableResult, noCheck},
        {"minflow above maxflow", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"1200\"")), DropsUnreadableResult, noCheck},
        {"minflow at maxflow", Document(root, ResultWithTables("", "maxflow=\"1000\" minflow=\"1000.000000\"")), LoadsWithResult, noCheck},
        {"no meter name", Document(root, "<result dbid=\"9\" meter=\"\" maxflow=\"1000\" minflow=\"15\"></result>"), DropsUnreadableResult, noCheck},
        {"numbers beyond their range", Document(root, "", "<comission/>", "<device deviceid=\"99999999999\"/>") ,
         LoadsWithoutResult, [](const CProjectData& p) { EXPECT_EQ(p.m_deviceId, 2147483647); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(File("case.zbt"), c.contents);
        m_boxes.boxes.clear();
        // Loading over the sample rather than an empty model shows that a refused load changes
        // nothing.
        CProjectData project = SampleProject();
        const bool loaded = project.LoadXml(File("case.zbt"), ApplicationTexts());
        if (c.outcome == Refused) {
            EXPECT_FALSE(loaded);
            ASSERT_EQ(m_boxes.boxes.size(), 1u);
            // A refused document gets one error box with this exact text, caption and icon.
            EXPECT_EQ(m_boxes.boxes[0].text, "Unable to open the file. Invalid file format.");
            EXPECT_EQ(m_boxes.boxes[0].caption, "Error");
            EXPECT_EQ(m_boxes.boxes[0].flags, MB_ICONERROR);
            ExpectSameProject(SampleProject(), project);
            continue;
        }
        ASSERT_TRUE(loaded);
        if (c.outcome == DropsUnreadableResult) {
            // Not dropped without a word.
            ASSERT_EQ(m_boxes.boxes.size(), 1u);
            EXPECT_EQ(m_boxes.boxes[0].text, ApplicationTexts().Text(IDS_STORED_SIZING_UNREADABLE));
            EXPECT_EQ(m_boxes.boxes[0].flags, MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(m_boxes.boxes.empty());
        }
        // Whatever the outcome, a loaded project does not count as changed input.
        EXPECT_FALSE(project.InputChanged());
        ASSERT_EQ(project.m_meterResults.size(), c.outcome == LoadsWithResult ? 1u : 0u);
        EXPECT_EQ(project.m_selectedResult, c.outcome == LoadsWithResult ? 0 : -1);
        // Case-specific checks run last, after the common ones have passed.
        c.check(project);
    }
}

// A stored meter is kept only beside the maximum flow it was sized for (its
// own, in the user's flow unit, within the program's tolerance, or above it
// where a limit ended the range first) and beside values that sizing takes;
// else it is dropped with the words for a sizing that does not fit.
TEST_F(ProjectDocumentTest, AStoredMeterIsKeptOnlyBesideTheFlowAndValuesItWasSizedFor)
{
    const std::string root = "<zentrobalt version=\"0.1\">";
    // A gas's range that ends at 940 kg/h, before a velocity limit at 1283,
    // with the maximum flow of 1000 kg/h among the curves' flows.
    DataTable curve = zb::test::ResultTable("Error", 4, 2, 1.0);
    // Row 0 flows are 15, 940, 1000 and 1283.
    for (const auto& [column, flow] : {std::pair{0, 15.0}, {1, 940.0}, {2, 1000.0}, {3, 1283.0}})
        curve.Cell(0, column) = flow;
    // A result whose range ends at 940 kg/h with a velocity limit of 1283 kg/h, while the
    // document's maximum flow stays 1000.
    const std::string limited = ResultWithTables(Table("error", TableHex(curve), "F|1|2|3|4|5~"),
                                                 "maxflow=\"940\" minflow=\"15\" maxvelocitylimit=\"1283\"");
    const std::string water = Document(root, ResultWithTables(""));
    // Turns the water document into a gas by setting state 2 and adding the three gas numbers.
    const auto gas = [](std::string text) {
        return text.replace(text.find("aggregate=\"1\""), std::strlen("aggregate=\"1\""),
                            "aggregate=\"2\" compressibilityfactor=\"1\" rosh=\"1.4\" molecularweight=\"18\"");
    };
    // Replaces the first occurrence of the text, and flags the case if that text is missing.
    const auto with = [](std::string text, const std::string& found, const std::string& written) {
        EXPECT_NE(text.find(found), std::string::npos) << found;
        return text.replace(text.find(found), found.size(), written);
    };
    // The opening of the water document's maximum-flow element, used to edit its value and unit.
    const std::string flow = "<maxflow value=\"1000\" normvalue=\"1000\" unitname=\"kg/h\" unitindex=\"74\" "
                             "conversionfactor=\"1\"";
    const std::string temperature = "<temperature value=\"20\" normvalue=\"293\"";
    const std::string pressure = "<pressure value=\"1\" normvalue=\"2.013\"";
    // Within a thousandth, 1000.9 is 0.09 % above 1000 and is kept, while 1001.1 is 0.11 % above
    // and is dropped. 1000 kg/h written as lb/h gives the same internal flow, yet the meter is
    // dropped. The limited gas keeps its meter because the range ends at 940 below the velocity
    // limit of 1283. With no limit, or with a limit of 900 that the range end of 940 already
    // passes, it is dropped.
    const struct {
        const char* what;
        std::string text;
        bool kept;
    } cases[] = {
        {"as sized", water, true},
        {"5000 kg/h",
         with(water, flow,
              "<maxflow value=\"5000\" normvalue=\"5000\" unitname=\"kg/h\" unitindex=\"74\" conversionfactor=\"1\""),
         false},
        {"5000 kg/h without internal value",
         with(water, flow, "<maxflow value=\"5000\" unitname=\"kg/h\" unitindex=\"74\" conversionfactor=\"1\""), false},
        {"5000 kg/h, internal value empty",
         with(water, flow,
              "<maxflow value=\"5000\" normvalue=\"\" unitname=\"kg/h\" unitindex=\"74\" conversionfactor=\"1\""),
         false},
        {"1000 kg/h as lb/h",
         with(water, flow,
              "<maxflow value=\"2204.622622\" normvalue=\"1000\" unitname=\"lb/h\" unitindex=\"78\" "
              "conversionfactor=\"0.45359237\""),
         false},
        {"within a thousandth",
         with(water, flow,
              "<maxflow value=\"1000.9\" normvalue=\"1000.9\" unitname=\"kg/h\" unitindex=\"74\" "
              "conversionfactor=\"1\""),
         true},
        {"beyond a thousandth",
         with(water, flow,
              "<maxflow value=\"1001.1\" normvalue=\"1001.1\" unitname=\"kg/h\" unitindex=\"74\" "
              "conversionfactor=\"1\""),
         false},
        {"maxflow with six decimals", with(water, "maxflow=\"1000\"", "maxflow=\"1000.000000\""), true},
        {"gas ending at a limit", gas(Document(root, limited)), true},
        {"gas ending at a limit, 5000 kg/h",
         with(gas(Document(root, limited)), flow,
              "<maxflow value=\"5000\" normvalue=\"5000\" unitname=\"kg/h\" unitindex=\"74\" conversionfactor=\"1\""),
         false},
        {"gas ending without a limit",
         with(gas(Document(root, limited)), "maxvelocitylimit=\"1283\"", "maxvelocitylimit=\"none\""), false},
        {"gas ending at a limit above its range",
         with(gas(Document(root, limited)), "maxvelocitylimit=\"1283\"", "maxvelocitylimit=\"900\""), false},
        {"gas", gas(water), true},
        {"gas without temperature", with(gas(water), temperature, "<temperature value=\"\" normvalue=\"\""), false},
        {"gas without pressure", with(gas(water), pressure, "<pressure value=\"\" normvalue=\"\""), false},
        {"gas at absolute zero", with(gas(water), temperature, "<temperature value=\"-273.15\" normvalue=\"-0.15\""),
         false},
        // Older editions sized a liquid with neither.
        {"liquid without temperature and pressure",
         with(with(water, temperature, "<temperature value=\"\" normvalue=\"\""), pressure,
              "<pressure value=\"\" normvalue=\"\""),
         true},
        {"no state", with(water, "aggregate=\"1\"", "aggregate=\"0\""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File("case.zbt"), c.text);
        m_boxes.boxes.clear();
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("case.zbt"), ApplicationTexts()));
        ASSERT_EQ(loaded.m_meterResults.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_TRUE(m_boxes.boxes.empty());
            // A kept result is also the valid selected one.
            EXPECT_NE(loaded.ValidSelectedResult(), nullptr);
            continue;
        }
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, ApplicationTexts().Text(IDS_STORED_SIZING_DOES_NOT_FIT));
    }
}

// A state that names neither a liquid nor a gas is named as found in the one
// warning and opens as none chosen, without the stored meter; saved, it is
// written back as found until a state is chosen. None chosen (0) is no
// value to name, but no meter was sized without a state.
TEST_F(ProjectDocumentTest, AStateThatIsNeitherLiquidNorGasIsNamedAndSavedBackAsFound)
{
    const std::string water = Document("<zentrobalt version=\"0.1\">", ResultWithTables(""));
    const std::string liquid = "aggregate=\"1\"";
    // States that are neither liquid nor gas: a word, out-of-range integers and a fraction.
    for (const std::string state : {"abc", "3", "-1", "7", "1.5"}) {
        SCOPED_TRACE(state);
        std::string text = water;
        text.replace(text.find(liquid), liquid.size(), "aggregate=\"" + state + "\"");
        WriteFile(File("state.zbt"), text);
        m_boxes.boxes.clear();
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(File("state.zbt"), ApplicationTexts()));
        // The unread state opens as 0, none chosen.
        EXPECT_EQ(loaded.m_substance.aggregate, 0);
        EXPECT_TRUE(loaded.m_meterResults.empty());
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text,
                  ApplicationTexts().Text(IDS_ERROR_UNREADABLE_UNITS) + "\n\nState: " + state + "\n");
        ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
        EXPECT_NE(zb::test::ReadWholeFile(File("again.zbt")).find(" aggregate=\"" + state + "\""), std::string::npos);
        // Once a state is chosen, it replaces the text as found in the next save.
        loaded.m_substance.aggregate = AGGREGATE_GAS;
        ASSERT_TRUE(loaded.SaveXml(File("again.zbt")));
        EXPECT_NE(zb::test::ReadWholeFile(File("again.zbt")).find(" aggregate=\"2\""), std::string::npos);
    }
    // A liquid's standard medium is a liquid.
    std::string standard = water;
    // State 5 is a known state and loads with its meter, without a warning.
    standard.replace(standard.find(liquid), liquid.size(), "aggregate=\"5\"");
    WriteFile(File("standard.zbt"), standard);
    m_boxes.boxes.clear();
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(File("standard.zbt"), ApplicationTexts()));
    EXPECT_EQ(loaded.m_substance.aggregate, AGGREGATE_LIQUID_STANDARD);
    EXPECT_EQ(loaded.m_meterResults.size(), 1u);
    EXPECT_TRUE(m_boxes.boxes.empty());
}

// A maximum flow changed by less than the tolerance and saved, again and
// again, is compared each time with the flow the meter was sized for, not
// with the last save: the changes do not add up to another flow beside it.
TEST_F(ProjectDocumentTest, SmallChangesOfTheMaximumFlowDoNotAddUpOverSaves)
{
    const std::string root = "<zentrobalt version=\"0.1\">";
    // Starts from a water document whose meter is sized for 1000 kg/h.
    WriteFile(File("slow.zbt"), Document(root, ResultWithTables("")));
    CProjectData project;
    for (int save = 0; save < 12; ++save) {
        ASSERT_TRUE(project.LoadXml(File("slow.zbt"), ApplicationTexts()));
        // Each round adds 0.09 %, well within tolerance of the previous save, and the rounds
        // compound: 1000.9 after the first and 1001.8 after the second.
        project.m_maxFlow.value *= 1.0009;
        zb::test::ReckonInternalValues(project);
        // The meter is valid only within a thousandth of 1000, that is up to 1001 kg/h. The first
        // round's 1000.9 keeps it and the second round's 1001.8 loses it.
        EXPECT_EQ(project.ValidSelectedResult() != nullptr, project.m_maxFlow.value <= 1001.0)
            << project.m_maxFlow.value;
        // The meters page sizes anew just when the meter is no longer the flow's.
        if (!project.m_meterResults.empty()) {
            // While a meter is loaded, the input counts as changed exactly when the meter no
            // longer fits the flow.
            EXPECT_EQ(project.InputChanged(), project.ValidSelectedResult() == nullptr);
        }
        ASSERT_TRUE(project.SaveXml(File("slow.zbt")));
    }
    // After twelve rounds, 1000 × 1.0009^12 ≈ 1010.85.
    EXPECT_NEAR(project.m_maxFlow.value, 1010.85, 0.01);
    ASSERT_TRUE(project.LoadXml(File("slow.zbt"), ApplicationTexts()));
    // The meter stopped being current after the second round, so it was no longer written and is
    // gone.
    EXPECT_TRUE(project.m_meterResults.empty());
}

TEST_F(ProjectDocumentTest, StrayAmpersandsReadAsWrittenAndSaveAsValidUtf8)
{
    // Each case gives the commission and substance name as written in the file, and the texts they
    // must read as.
    const struct {
        const char* customer;  // as in the file
        const char* name;
        const char* expectedCustomer;
        const char* expectedName;
    } cases[] = {
        {"R&amp;D C\xC3\xB6ln &Co", "TM Split 8 &amp;\xC3\x84\xC3\x96&x", "R&D C\xC3\xB6ln &Co",
         "TM Split 8 &\xC3\x84\xC3\x96&x"},
        {"&amp;\xCA\xA4&\xDF", "&#65 &#x; &nbsp;&lt;", "&\xC3\x8A\xC2\xA4&\xC3\x9F", "&#65 &#x; &nbsp;<"},
        {"M\xC3\xBCller &amp; S\xC3\xB6hne\r\n&Co", "&#xD800;&#0;&", "M\xC3\xBCller & S\xC3\xB6hne\n&Co",
         "&#xD800;&#0;&"},
    };
    // A known entity such as &amp; or &lt; is decoded. Any other ampersand stays literal,
    // including &#65 without a semicolon, &#x;, &#xD800;, &#0; and &nbsp;. In the third case, CR
    // LF in content is also expected to read as LF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        WriteFile(File("amp.zbt"),
                  std::string("<zentrobalt version=\"0.1\"><comission>") + c.customer +
                      "</comission><substance name=\"" + c.name + "\"/><device/><preselection/></zentrobalt>");
        CProjectData project;
        ASSERT_TRUE(project.LoadXml(File("amp.zbt"), ApplicationTexts()));
        EXPECT_EQ(project.m_commission.m_customer, c.expectedCustomer);
        EXPECT_EQ(project.m_substance.name, c.expectedName);

        ASSERT_TRUE(project.SaveXml(File("saved.zbt")));
        // The saved file must be valid UTF-8 and must read back to the same texts, stray
        // ampersands included.
        EXPECT_TRUE(zb::IsValidUtf8(zb::test::ReadWholeFile(File("saved.zbt"))));
        CProjectData reloaded;
        ASSERT_TRUE(reloaded.LoadXml(File("saved.zbt"), ApplicationTexts()));
        EXPECT_EQ(reloaded.m_commission.m_customer, c.expectedCustomer);
        EXPECT_EQ(reloaded.m_substance.name, c.expectedName);
    }
    // Neither loading nor saving these texts raises a message box.
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(ProjectDocumentTest, FifosDevicesAndOversizedFilesAreRefusedAtOnce)
{
    const fs::path fifo = File("fifo.zbt");
    // A named pipe with no writer blocks a plain open for reading, so the test only finishes if
    // the load refuses it first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = File("huge.zbt");
    WriteFile(huge, "<zentrobalt>");
    fs::resize_file(huge, zb::kMaxUserFileBytes + 1);  // sparse: costs no disk
    const char* const invalid = "Unable to open the file. Invalid file format.";
    // A FIFO and devices whose content never ends are refused as an invalid format. A file one
    // byte over the size limit gets its own too-large message.
    const std::pair<fs::path, const char*> cases[] = {{fifo, invalid},
                                                      {"/dev/zero", invalid},
                                                      {"/dev/urandom", invalid},
                                                      {huge, "Unable to open the file. The file is too large."}};
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.string());
        m_boxes.boxes.clear();
        CProjectData project = SampleProject();
        EXPECT_FALSE(project.LoadXml(path, ApplicationTexts()));
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, message);
        // A refused file leaves the model exactly as the sample was.
        ExpectSameProject(SampleProject(), project);
    }
}

TEST_F(ProjectDocumentTest, AMissingFileIsRefusedWithTheBox)
{
    CProjectData project = SampleProject();
    // A path that does not exist fails the load with one box and leaves the model unchanged.
    EXPECT_FALSE(project.LoadXml(File("missing.zbt"), ApplicationTexts()));
    EXPECT_EQ(m_boxes.boxes.size(), 1u);
    ExpectSameProject(SampleProject(), project);
}

TEST_F(ProjectDocumentTest, LoadingOffersTheProjectsUserUnits)
{
    CProjectData project = SampleProject();
    // A pressure unit name that the unit lists do not hold, saved into the file.
    project.m_substance.pressure.unitname = "psi from a file";
    ASSERT_TRUE(project.SaveXml(File("units.zbt")));
    // Counts the entries before loading, so only units the load added are searched.
    const int before = g_userUnits.GetCount();
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(File("units.zbt"), ApplicationTexts()));
    bool offered = false;
    for (int i = before; i < g_userUnits.GetCount(); ++i)
        offered |= g_userUnits.GetAt(i).name == "* psi from a file" && g_userUnits.GetAt(i).category == 4;
    EXPECT_TRUE(offered);
}

}  // namespace
