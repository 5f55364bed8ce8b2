/*
 * Drives CSizingRun::Calculate against RecordingCore, a fake core that records each call, and
 * checks which inputs go out in which order. It also checks how results come back into the project
 * and how failures are logged and shown in message boxes. The fixture opens a trace log, hands
 * m_fake to the run as its core and routes message boxes to a recorder. The factory lambda given
 * to CSizingRun counts each core creation. When creation succeeds, it swaps in m_replacement and
 * has it load its database. ImageSizeForGraph is tested at the end on its own.
 */
#include "ProjectSamples.h"
#include "RecordingCore.h"

#include "app/sizing/CSizingRun.h"
#include "common/logging/TraceLog.h"
#include "core/RecordingMessageBoxService.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <fstream>
#include <functional>

namespace {

using zb::test::RecordingCore;
using Call = RecordingCore::Call;

// The run reads these twelve variables for each result in this order. The expected call list and
// the wait-cursor count are built from this list.
const std::vector<std::string> kResultNames = {"DeviceId",       "DeviceDbId",           "MinValidFlow",
                                               "MaxValidFlow",   "ChokedFlowLimitValue", "MaxVelocityLimitValue",
                                               "ErrorGraphData", "VelocityGraphData",    "PressureDropGraphData",
                                               "ErrorTable",     "VelocityTable",        "PressureDropTable"};

// A liquid project with the internal units' factors of 1.0.
CProjectData LiquidProject()
{
    // Every conversion factor is 1.0, so the values sent equal the stored normvalues. The density
    // reference 2 makes IsRhoStandard false.
    CProjectData project;
    SubstanceData& s = project.m_substance;
    s.aggregate = AGGREGATE_LIQUID;
    s.temperature.normvalue = 293.0;
    s.pressure = zb::test::MakeUnitValue(2.0, 3.013, "bar", 2, 1.0, 1.013);
    s.density.normvalue = 0.998;
    s.densityreference = 2;
    s.viscosity.normvalue = 1.002;
    project.m_maxFlow.normvalue = 1000.0;
    project.m_maxFlow.conversionfactor = 1.0;
    project.m_maxFlow.unitname = "kg/h";
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    project.m_meterType = 2;
    return project;
}

Call Input(const char* name, Variant value)
{
    // An index of -1 marks a call that does not address a result.
    return {"SetInputVariable", name, std::move(value), -1};
}

std::vector<std::string> InputNames(const std::vector<Call>& calls)
{
    // Keeps the order of the calls, so the tests can compare the sequence of inputs sent.
    std::vector<std::string> names;
    for (const Call& call : calls) {
        if (call.method == "SetInputVariable")
            names.push_back(call.name);
    }
    return names;
}

// Returns the first matching input, or nullptr. The pointer points into the vector and stays valid
// only while that vector is unchanged.
const Call* FindInput(const std::vector<Call>& calls, const std::string& name)
{
    for (const Call& call : calls) {
        if (call.method == "SetInputVariable" && call.name == name)
            return &call;
    }
    return nullptr;
}

class SizingRunTest : public ::testing::Test {
protected:
    SizingRunTest()
    {
        // Opening at trace level lets the failure lines checked in the tests reach the file.
        m_log.Open(m_logFile.c_str(), LEVEL_TRACE);
        m_core = zb::ComPtr<IZentrobalt_Core>(&m_fake);
    }
    // Drops the core reference in the destructor body, before any member is destroyed.
    ~SizingRunTest() override { m_core = nullptr; }

    // The default 1200 by 300 area gives an image of 450 by 300, since the height limits a 3:2
    // picture.
    bool Run(CProjectData& project, const std::vector<std::string>& materials = {"1.4404", "Hastelloy C-22"},
             int width = 1200, int height = 300)
    {
        return m_run.Calculate(project, m_core, materials, width, height);
    }

    std::string LogText()
    {
        // Closes the log before reading the file, so call this only after the runs of a test.
        m_log.Close();
        return zb::test::ReadWholeFile(m_logFile);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.boxes)
            texts.push_back(box.text);
        return texts;
    }

    std::string m_logFile = (zb::test::MakeTempDir("log") / "run.log").string();
    TraceLog m_log;
    TraceLogger m_logger = m_log.CreateLogger("CPageMeters", LEVEL_PARENT);
    RecordingCore m_fake;
    // This is the core the factory hands out. Tests check that its first call is UpdateDatabase.
    RecordingCore m_replacement;
    int m_created = 0;
    HRESULT m_createAnswer = S_OK;
    // On success the lambda replaces the caller's core and returns S_OK. On failure it leaves the
    // core as it was and passes the failure code back.
    CSizingRun m_run{ApplicationTexts(), m_logger, [this](zb::ComPtr<IZentrobalt_Core>& core) {
                         ++m_created;
                         if (SUCCEEDED(m_createAnswer)) {
                             core = zb::ComPtr<IZentrobalt_Core>(&m_replacement);
                             Variant unused;
                             core->UpdateDatabase(unused);
                         }
                         return m_createAnswer;
                     }};
    zb::ComPtr<IZentrobalt_Core> m_core;
    zb::test::RecordingMessageBoxService m_boxes;
    // Declared after m_boxes, so the recorder exists before the override routes the run's boxes to
    // it.
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST_F(SizingRunTest, SendsTheInputsInOrderAndKeepsEveryResult)
{
    CProjectData project = LiquidProject();
    // Only the pressure-drop factor and unit string change. The pressure p is still sent as its
    // normvalue 3.013.
    project.m_substance.pressure.conversionfactor = 0.001;  // mbar
    project.m_substance.pressure.unitname = "mbar";
    project.m_velocityFactor = 0.3048;
    project.m_velocityUnit = "ft/s";
    project.m_substance.rosh = 1.0;
    project.m_substance.compressibilityfactor = 0.95;
    project.m_substance.molecularweight = 18.0;
    // The flow factor goes out as QFactor 0.5, while Qmax and QmaxTransformed stay at the
    // normvalue 1000.
    project.m_maxFlow.conversionfactor = 0.5;

    ASSERT_TRUE(Run(project));

    // ClearResults comes first, then the inputs, then CalculateRaw. Temperature 293 goes out as 20
    // degrees Celsius.
    std::vector<Call> expected = {
        {"ClearResults", "", Variant(), -1},
        Input("Language", Variant::Bstr("en")),
        Input("PrivateLabel", Variant::Bstr("TALVEN")),
        Input("DeviceFamily", Variant::Bstr("*")),
        Input("Materials", Variant::Bstr("1.4404;Hastelloy C-22")),
        Input("IsVolumeFlow", Variant::Bool(false)),
        Input("IsStandardVolumeFlow", Variant::Bool(false)),
        Input("IsLiquid", Variant::Bool(true)),
        Input("Qmax", Variant::R8(1000.0)),
        Input("QmaxTransformed", Variant::R8(1000.0)),
        Input("rho", Variant::R8(0.998)),
        Input("IsRhoStandard", Variant::Bool(false)),
        Input("eta", Variant::R8(1.002)),
        Input("QFactor", Variant::R8(0.5)),
        Input("QUnitString", Variant::Bstr("kg/h")),
        Input("p", Variant::R8(3.013)),
        Input("PressureDropFactor", Variant::R8(0.001)),
        Input("PressureDropUnitString", Variant::Bstr("mbar")),
        Input("VelocityFactor", Variant::R8(0.3048)),
        Input("VelocityUnitString", Variant::Bstr("ft/s")),
        Input("T", Variant::R8(20.0)),
        Input("RoSh", Variant::R8(1.0)),
        Input("kappa", Variant::R8(0.95)),
        Input("MolecularWeight", Variant::R8(18.0)),
        Input("ImageWidth", Variant::I4(450)),
        Input("ImageHeight", Variant::I4(300)),
        Input("MeterType", Variant::Int(2)),
        {"CalculateRaw", "", Variant(), -1},
    };
    // The fake reports two results, and each has all twelve variables read with its index.
    for (int32_t index = 0; index < 2; ++index) {
        for (const std::string& name : kResultNames)
            expected.push_back({"GetResultVariable", name, Variant(), index});
    }
    EXPECT_EQ(m_fake.calls, expected);
    // The wait cursor shows from CalculateRaw to the end of the run.
    EXPECT_EQ(m_fake.callsUnderWaitCursor, 1 + 2 * static_cast<int>(kResultNames.size()));
    // The override cursor is removed again once the run ends.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ASSERT_EQ(project.m_meterResults.size(), 2u);
    for (int index = 0; index < 2; ++index) {
        // The fake's results are named "ZB 15" and "ZB 25" with database ids 100 and 101.
        MeterResult expectedResult = zb::test::SampleResult("ZB " + std::to_string(15 + 10 * index), 1.0 + index);
        expectedResult.m_dbId = 100 + index;
        zb::test::ExpectSameResult(expectedResult, project.m_meterResults[static_cast<size_t>(index)],
                                   "result " + std::to_string(index));
    }
    // A run leaves no result selected. It remembers its inputs and sizes its results, so
    // InputChanged is false afterwards.
    EXPECT_EQ(project.m_selectedResult, -1);
    EXPECT_FALSE(project.InputChanged());
    EXPECT_TRUE(m_boxes.boxes.empty());
    // A working core is reused, so the factory is never called.
    EXPECT_EQ(m_created, 0);
}

TEST_F(SizingRunTest, InputsFollowTheProject)
{
    struct Case {
        const char* name;
        std::function<void(CProjectData&)> change;
        std::vector<std::pair<std::string, Variant>> sent;
        std::vector<std::string> notSent;
    };
    // A factor of 1.0 is not sent, but its unit string is. Both standard aggregates map onto
    // IsLiquid. A standard volume flow with density reference 1 sets all three standard flags.
    // Temperatures go out in degrees Celsius, so 223 becomes -50. A liquid still sends RoSh 1.0,
    // kappa 1.0 and MolecularWeight 0.0.
    const Case cases[] = {
        {"factors of 1.0 are not sent",
         [](CProjectData&) {},
         {{"PressureDropUnitString", Variant::Bstr("bar")}, {"VelocityUnitString", Variant::Bstr("m/s")}},
         {"PressureDropFactor", "VelocityFactor"}},
        {"liquid standard medium",
         [](CProjectData& p) { p.m_substance.aggregate = AGGREGATE_LIQUID_STANDARD; },
         {{"IsLiquid", Variant::Bool(true)}},
         {}},
        {"gaseous standard medium",
         [](CProjectData& p) { p.m_substance.aggregate = AGGREGATE_GAS_STANDARD; },
         {{"IsLiquid", Variant::Bool(false)}},
         {}},
        {"standard volume flow",
         [](CProjectData& p) {
             p.m_maxFlow.flowtype = FLOWTYPE_VOLUME;
             p.m_maxFlow.volumereference = REFERENCE_STANDARD;
             p.m_substance.densityreference = 1;
         },
         {{"IsVolumeFlow", Variant::Bool(true)},
          {"IsStandardVolumeFlow", Variant::Bool(true)},
          {"IsRhoStandard", Variant::Bool(true)}},
         {}},
        {"temperature in degrees Celsius",
         [](CProjectData& p) { p.m_substance.temperature.normvalue = 223.0; },
         {{"T", Variant::R8(-50.0)}},
         {}},
        {"liquids send the gas values too",
         [](CProjectData&) {},
         {{"RoSh", Variant::R8(1.0)}, {"kappa", Variant::R8(1.0)}, {"MolecularWeight", Variant::R8(0.0)}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // m_fake lives across the cases, so its record is emptied before each run.
        m_fake.calls.clear();
        CProjectData project = LiquidProject();
        c.change(project);
        ASSERT_TRUE(Run(project, {"1.4404"}));
        for (const auto& [name, value] : c.sent) {
            const Call* call = FindInput(m_fake.calls, name);
            ASSERT_NE(call, nullptr) << name;
            EXPECT_EQ(call->value, value) << name;
        }
        for (const std::string& name : c.notSent)
            EXPECT_EQ(FindInput(m_fake.calls, name), nullptr) << name;
        // A single material is sent with no separator.
        EXPECT_EQ(FindInput(m_fake.calls, "Materials")->value, Variant::Bstr("1.4404"));
    }
}

TEST_F(SizingRunTest, TheApplicationsLanguageIsSentAndShown)
{
    // CWinAppEx is a shared singleton, so the language is set back to "en" after the run.
    CWinAppEx& app = *CWinAppEx::Instance();
    app.SetLanguage("German");
    CProjectData project = LiquidProject();
    // The failing calculation makes the run show a box in the chosen language. The run's return
    // value is not checked here.
    m_fake.calculateAnswer = E_FAIL;
    Run(project);
    app.SetLanguage("en");

    EXPECT_EQ(FindInput(m_fake.calls, "Language")->value, Variant::Bstr("de"));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "Beim Berechnen des Geräts gab das Kernmodul einen Fehler zurück.");
    EXPECT_EQ(m_boxes.boxes[0].caption, "Zentrobalt: Warnung");
}

TEST_F(SizingRunTest, NoMaterialTickedStopsWithoutACalculationOrABox)
{
    CProjectData project = LiquidProject();
    project.m_meterResults.push_back(zb::test::SampleResult("old", 1.0));
    project.m_selectedResult = 0;
    // Gives the project old results and a remembered state, so the test can check that the early
    // stop clears them.
    project.RememberCalculatedInput();

    EXPECT_FALSE(Run(project, {}));
    // The run stops at the materials: only the first three inputs go out, and CalculateRaw is
    // never called.
    EXPECT_EQ(InputNames(m_fake.calls), (std::vector<std::string>{"Language", "PrivateLabel", "DeviceFamily"}));
    EXPECT_EQ(m_fake.calls.back().method, "SetInputVariable");
    EXPECT_TRUE(project.m_meterResults.empty());
    EXPECT_EQ(project.m_selectedResult, -1);
    EXPECT_TRUE(project.InputChanged());  // the last-run copies were not taken
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(SizingRunTest, FailuresAreLoggedAndReported)
{
    CProjectData project = LiquidProject();
    // A failed ClearResults does not stop the run. A failed CalculateRaw ends it before any result
    // is read, so only that call runs under the wait cursor.
    m_fake.clearAnswer = E_FAIL;
    m_fake.calculateAnswer = E_INVALIDARG;
    EXPECT_FALSE(Run(project));
    EXPECT_TRUE(project.m_meterResults.empty());
    EXPECT_TRUE(project.InputChanged());
    EXPECT_EQ(m_fake.calls.back().method, "CalculateRaw");
    EXPECT_EQ(m_fake.callsUnderWaitCursor, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_EQ(m_boxes.boxes[0].text, "Could not clear variables.");
    EXPECT_EQ(m_boxes.boxes[1].text, "The core module returned an error from the calculation.");
    // Both failures are warnings with the same caption and icon.
    for (const auto& box : m_boxes.boxes) {
        EXPECT_EQ(box.caption, "Zentrobalt: Warning");
        EXPECT_EQ(box.flags, MB_ICONWARNING);
    }
    const std::string log = LogText();
    EXPECT_NE(log.find("[error]\tCSizingRun.cpp["), std::string::npos) << log;
    // The HRESULT is logged in hexadecimal: 0x80004005 is E_FAIL and 0x80070057 is E_INVALIDARG.
    EXPECT_NE(log.find("] ClearResults FAILED 0x80004005"), std::string::npos) << log;
    EXPECT_NE(log.find("] CalculateRaw FAILED 0x80070057"), std::string::npos) << log;
}

TEST_F(SizingRunTest, EveryFailingInputIsReportedAndTheCalculationStillRuns)
{
    CProjectData project = LiquidProject();
    // A trial run on a separate fake finds out which inputs this project sends.
    const std::vector<std::string> sent = [&] {
        RecordingCore probe;
        zb::ComPtr<IZentrobalt_Core> core(&probe);
        m_run.Calculate(project, core, {"1.4404"}, 300, 200);
        // Releases the reference before probe goes out of scope at the end of the lambda.
        core = nullptr;
        return InputNames(probe.calls);
    }();
    m_fake.failingInputs = {sent.begin(), sent.end()};

    // Each failed input gets its own box, in the order sent, and the calculation still runs and
    // returns both results.
    EXPECT_TRUE(Run(project, {"1.4404"}));
    std::vector<std::string> expectedBoxes;
    for (const std::string& name : sent)
        expectedBoxes.push_back("Input parameter '" + name + "' was not set.");
    EXPECT_EQ(BoxTexts(), expectedBoxes);
    EXPECT_EQ(sent.size(), 24u);  // 26 less the two factors of 1.0
    EXPECT_EQ(project.m_meterResults.size(), 2u);
    const std::string log = LogText();
    EXPECT_NE(log.find("] SetInputVariable('MeterType') FAILED 0x80004005"), std::string::npos);
}

TEST_F(SizingRunTest, FailedResultReadsKeepTheirFailureValues)
{
    CProjectData project = LiquidProject();
    m_fake.calculateAnswer = 3;
    // A return of 3 yields three results. All failures are on result 1, and they are listed out of
    // reading order.
    m_fake.failingResults = {{{1, "ErrorTable"}, E_FAIL},
                             {{1, "DeviceId"}, E_INVALIDARG},
                             {{1, "ChokedFlowLimitValue"}, E_FAIL},
                             {{1, "VelocityGraphData"}, E_FAIL}};
    EXPECT_TRUE(Run(project));
    ASSERT_EQ(project.m_meterResults.size(), 3u);
    const MeterResult& failed = project.m_meterResults[1];
    // Each failed variable keeps its failure value: "Error" for the name, DBL_MAX for a limit, an
    // empty table and a default graph. The other variables of the same result are still read.
    EXPECT_EQ(failed.m_meter, "Error");
    EXPECT_EQ(failed.m_chokedFlowLimit, DBL_MAX);
    EXPECT_EQ(failed.m_errorTable.ColumnCount(), 0);
    EXPECT_EQ(failed.m_velocityGraph.ToString(), CGraphPicture().ToString());
    EXPECT_EQ(failed.m_velocityTable.ColumnCount(), 21);
    EXPECT_EQ(failed.m_dbId, 101);
    for (size_t index : {0u, 2u})
        EXPECT_EQ(project.m_meterResults[index].m_errorTable.ColumnCount(), 21) << index;
    // The boxes follow the reading order of kResultNames, not the order the failures were listed
    // in.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Result variable 'DeviceId' could not be retrieved.",
                                        "Result variable 'ChokedFlowLimitValue' could not be retrieved.",
                                        "Result variable 'VelocityGraphData' could not be retrieved.",
                                        "Result variable 'ErrorTable' could not be retrieved."}));
}

TEST_F(SizingRunTest, ResultsAreReadByTheirListedType)
{
    struct Case {
        const char* name;
        Variant answer;
        std::function<void(const MeterResult&)> check;
        bool box;
    };
    // An integer field takes I2 and a whole R8 (8.0 gives 8). It rejects strings and bytes with 0
    // and a box. A double field takes an integer or a numeric string such as "2.5". Other input
    // gives DBL_MAX and a box. The device name takes an integer as text, and bytes give "Error". A
    // table rejects a number with a box. Null bytes, and bytes that yield no table, give an empty
    // table without a box.
    const Case cases[] = {
        {"DeviceDbId", Variant::I2(7), [](const MeterResult& r) { EXPECT_EQ(r.m_dbId, 7); }, false},
        {"DeviceDbId", Variant::R8(8.0), [](const MeterResult& r) { EXPECT_EQ(r.m_dbId, 8); }, false},
        {"DeviceDbId", Variant::Bstr("x"), [](const MeterResult& r) { EXPECT_EQ(r.m_dbId, 0); }, true},
        {"DeviceDbId", Variant::Bytes({1, 2}), [](const MeterResult& r) { EXPECT_EQ(r.m_dbId, 0); }, true},
        {"MinValidFlow", Variant::I4(3), [](const MeterResult& r) { EXPECT_EQ(r.m_minValidFlow, 3.0); }, false},
        {"MinValidFlow", Variant::Bstr("2.5"), [](const MeterResult& r) { EXPECT_EQ(r.m_minValidFlow, 2.5); }, false},
        {"MaxVelocityLimitValue", Variant::Bstr("no"),
         [](const MeterResult& r) { EXPECT_EQ(r.m_maxVelocityLimit, DBL_MAX); }, true},
        {"DeviceId", Variant::Int(42), [](const MeterResult& r) { EXPECT_EQ(r.m_meter, "42"); }, false},
        {"DeviceId", Variant::Bytes({65}), [](const MeterResult& r) { EXPECT_EQ(r.m_meter, "Error"); }, true},
        {"ErrorTable", Variant::R8(1.0), [](const MeterResult& r) { EXPECT_EQ(r.m_errorTable.ColumnCount(), 0); },
         true},
        {"ErrorTable", Variant::NullBytes(), [](const MeterResult& r) { EXPECT_EQ(r.m_errorTable.ColumnCount(), 0); },
         false},
        {"ErrorTable", Variant::Bytes({1, 2, 3}),
         [](const MeterResult& r) { EXPECT_EQ(r.m_errorTable.ColumnCount(), 0); }, false},
    };
    for (const Case& c : cases) {
        // The type number tells apart cases that override the same variable.
        SCOPED_TRACE(std::string(c.name) + " of type " + std::to_string(c.answer.Type()));
        m_boxes.boxes.clear();
        // Only result 0's variable is overridden, so every other read answers as usual.
        m_fake.resultOverrides = {{{0, c.name}, c.answer}};
        CProjectData project = LiquidProject();
        ASSERT_TRUE(Run(project));
        c.check(project.m_meterResults[0]);
        EXPECT_EQ(m_boxes.boxes.size(), c.box ? 1u : 0u);
    }
}

TEST_F(SizingRunTest, OnlyTheLow16BitsCountTheResults)
{
    CProjectData project = LiquidProject();
    // The high word 1 is ignored and the low word 2 gives two results.
    m_fake.calculateAnswer = 0x10002;
    EXPECT_TRUE(Run(project));
    EXPECT_EQ(project.m_meterResults.size(), 2u);

    // A low word of 0 is a successful run with no results, and the inputs still count as
    // remembered.
    m_fake.calculateAnswer = 0x10000;
    EXPECT_TRUE(Run(project));
    EXPECT_TRUE(project.m_meterResults.empty());
    EXPECT_FALSE(project.InputChanged());
}

TEST_F(SizingRunTest, ACoreThatDiesEndsTheRunWithOneBoxAndIsCreatedAgain)
{
    // Dying during the inputs, at CalculateRaw and while reading the results;
    // a garbled reply ends the connection alike.
    const struct {
        int dieAt;
        HRESULT answer;
    } cases[] = {{10, RPC_E_SERVER_DIED},
                 {27, RPC_E_SERVER_DIED},
                 {40, RPC_E_SERVER_DIED},
                 {10, RPC_E_INVALID_DATAPACKET},
                 {40, RPC_E_INVALID_DATAPACKET}};
    for (const auto& [dieAt, answer] : cases) {
        // Packs the call number and the low 16 bits of the failure code into one number, to name
        // the case in the trace.
        SCOPED_TRACE(dieAt * 100000 + (answer & 0xFFFF));
        m_fake.dyingAnswer = answer;
        m_boxes.boxes.clear();
        m_fake.calls.clear();
        m_replacement.calls.clear();
        m_fake.dieAtCall = dieAt;
        // The previous case's second run left m_replacement as the core, so each case starts again
        // with the dying fake.
        m_core = zb::ComPtr<IZentrobalt_Core>(&m_fake);
        m_created = 0;

        CProjectData project = LiquidProject();
        EXPECT_FALSE(Run(project));
        // The fake records the dying call, and no call follows it.
        EXPECT_EQ(m_fake.calls.size(), static_cast<size_t>(dieAt + 1));
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The core-module is not initialized."}));
        EXPECT_EQ(m_boxes.boxes[0].caption, "Zentrobalt: Error");
        EXPECT_EQ(m_boxes.boxes[0].flags, MB_ICONERROR);
        EXPECT_TRUE(project.m_meterResults.empty());
        // The dead core is released, so the next run has to create a new one.
        EXPECT_FALSE(m_core);

        // The next run makes a new core (which loads its database) and works.
        EXPECT_TRUE(Run(project));
        EXPECT_EQ(m_created, 1);
        ASSERT_FALSE(m_replacement.calls.empty());
        EXPECT_EQ(m_replacement.calls[0].method, "UpdateDatabase");
        EXPECT_EQ(project.m_meterResults.size(), 2u);
        // The list of boxes was not cleared, so still one box means the second run showed none.
        EXPECT_EQ(m_boxes.boxes.size(), 1u);
    }
}

TEST_F(SizingRunTest, NoCoreThatCanBeCreatedShowsTheBoxAndCallsNothing)
{
    m_core = nullptr;
    // With no core and a failing factory, the run gives up after a single creation attempt.
    m_createAnswer = REGDB_E_CLASSNOTREG;
    CProjectData project = LiquidProject();
    project.m_meterResults.push_back(zb::test::SampleResult("old", 1.0));
    EXPECT_FALSE(Run(project));
    EXPECT_EQ(m_created, 1);
    EXPECT_TRUE(project.m_meterResults.empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The core-module is not initialized."}));
    // The fake was never made the core, so nothing reached it.
    EXPECT_TRUE(m_fake.calls.empty());
}

TEST(ImageSizeTest, TheCoreDrawsAtMost800By600InTheProportion3To2)
{
    struct Case {
        int width, height;
        ImageSize expected;
    };
    // The image fits within both the given area and 800 by 600 at 3:2, with fractions dropped. So
    // 400 by 500 gives 400 by 266, since 400·2/3 is 266.7. For 900 by 700 the width is capped at
    // 800 and the height becomes 533. A zero side gives 0 by 0.
    const Case cases[] = {
        {1200, 300, {450, 300}}, {400, 500, {400, 266}}, {900, 700, {800, 533}},
        {0, 0, {0, 0}},          {300, 200, {300, 200}}, {500, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageSizeForGraph(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

}  // namespace
