// The frame every module shares: argument checks, the byte form in and out,
// and logging only through the caller's logger.
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ModuleTestSupport.h"
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

namespace zb::test {
namespace {

// Taken means the refused call left the Variant without bytes, and Kept means its bytes survived.
enum class Input { Kept, Taken };

struct Refusal {
    const char* name;
    Family family;
    std::function<void(CalculationSetup&)> prepare;
    Input input;  // whether the incoming array is still there afterwards
};

TEST(CalculateDeviceFrame, RefusesWhatItCannotCalculate)
{
    // Each case builds valid rows for its family and then breaks one thing. Examples are
    // deviceIndex 1 with a single device, curvePoints one above MaxCurvePoints, an ExtraDataId
    // with no matching Corvella row, or gas for Nimbrel. Every case here expects Taken.
    const Refusal cases[] = {
        {"index below 0", Family::StraightTube, [](CalculationSetup& s) { s.app.deviceIndex = -1; }, Input::Taken},
        {"index equal to nDevices", Family::SplitTube, [](CalculationSetup& s) { s.app.deviceIndex = 1; },
         Input::Taken},
        {"no curve points", Family::StraightTube, [](CalculationSetup& s) { s.app.curvePoints = 0; }, Input::Taken},
        {"negative curve points", Family::LowFlow, [](CalculationSetup& s) { s.app.curvePoints = -5; }, Input::Taken},
        {"too many curve points", Family::Tessaline,
         [](CalculationSetup& s) { s.app.curvePoints = CZentrobalt_DeviceCalculation::MaxCurvePoints + 1; },
         Input::Taken},
        {"no split-tube row", Family::SplitTube, [](CalculationSetup& s) { s.data.pSplitTube.clear(); }, Input::Taken},
        {"no Corvella row", Family::Corvella, [](CalculationSetup& s) { s.Device().ExtraDataId = 8; }, Input::Taken},
        {"no dual-bent row", Family::DualBentTube, [](CalculationSetup& s) { s.data.pDualBent.clear(); }, Input::Taken},
        {"no Tessaline row", Family::Tessaline, [](CalculationSetup& s) { s.data.pTessaline.clear(); }, Input::Taken},
        {"no Nimbrel row", Family::Nimbrel, [](CalculationSetup& s) { s.data.pNimbrel.clear(); }, Input::Taken},
        {"Nimbrel with a gas", Family::Nimbrel, [](CalculationSetup& s) { s.UseGas(10.0, 20.0, 0.0182); },
         Input::Taken},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        CalculationSetup setup;
        AddFamilyRows(refusal.family, setup);
        refusal.prepare(setup);
        // The Variant starts as a serialised default result, so the check can tell whether the
        // call took its bytes.
        Variant bytes = DeviceResult().ToVariant();
        const auto calculation = MakeCalculation(refusal.family);
        EXPECT_EQ(calculation->CalculateDevice(&setup.app, &setup.data, nullptr, &bytes), E_INVALIDARG);
        EXPECT_EQ(bytes.GetBytes() != nullptr, refusal.input == Input::Kept);
    }
}

TEST(CalculateDeviceFrame, NullPointersLeaveTheResultAlone)
{
    CalculationSetup setup;
    AddFamilyRows(Family::SplitTube, setup);
    const auto calculation = MakeCalculation(Family::SplitTube);
    const Variant original = DeviceResult().ToVariant();
    Variant bytes = original;
    // The logger may be null, but a null result, application or database pointer returns
    // E_INVALIDARG. Unlike the refusals above, the Variant is then left exactly as it was.
    EXPECT_EQ(calculation->CalculateDevice(&setup.app, &setup.data, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(calculation->CalculateDevice(nullptr, &setup.data, nullptr, &bytes), E_INVALIDARG);
    EXPECT_EQ(calculation->CalculateDevice(&setup.app, nullptr, nullptr, &bytes), E_INVALIDARG);
    EXPECT_EQ(bytes, original);
}

TEST(CalculateDeviceFrame, EmptyVariantStartsFromANewResult)
{
    CalculationSetup setup;
    AddFamilyRows(Family::SplitTube, setup);
    // Duplicates the first device, so index 1 is valid and can be seen copied into the result.
    setup.data.pDevices.insert(setup.data.pDevices.begin(), setup.data.pDevices.front());
    setup.app.deviceIndex = 1;
    Variant empty;
    // An empty Variant receives a new result with a zero flow range, DBL_MAX limits, a 3-row error
    // table with 100 columns, and 2-row velocity and pressure-drop tables.
    ASSERT_EQ(MakeCalculation(Family::SplitTube)->CalculateDevice(&setup.app, &setup.data, nullptr, &empty), S_OK);

    DeviceResult result;
    ASSERT_TRUE(result.FromVariant(&empty));
    EXPECT_EQ(result.deviceIdx, 1);
    EXPECT_EQ(result.MinValidFlow, 0.0);
    EXPECT_EQ(result.MaxValidFlow, 0.0);
    EXPECT_EQ(result.ChokedFlowLimitValue, DBL_MAX);
    EXPECT_EQ(result.MaxVelocityLimitValue, DBL_MAX);
    EXPECT_EQ(result.ErrorTable.ColumnCount(), 100);
    EXPECT_EQ(result.ErrorTable.RowCount(), 3);
    EXPECT_EQ(result.VelocityTable.RowCount(), 2);
    EXPECT_EQ(result.PressureDropTable.RowCount(), 2);
    // The grid starts at flow 0, where the error has no value.
    EXPECT_EQ(result.ErrorTable.Cell(0, 0), 0.0);
    // -DBL_MAX is the value a cell holds when it has none.
    EXPECT_EQ(result.ErrorTable.Cell(1, 0), -DBL_MAX);
}

// A log file of this test's own, at level trace.
class LoggedCalculation : public ::testing::Test {
protected:
    // Each test gets a log file at trace level in its own temp folder, and m_logger is the logger
    // handed to the calculations.
    LoggedCalculation()
        : m_path(MakeTempDir("log") / "modules.log"), m_log((MakeTempDir("exe") / "zentrobalt-core").string())
    {
        m_log.Open(m_path.c_str(), LEVEL_TRACE);
        m_logger = m_log.CreateLogger(nullptr, LEVEL_PARENT);
    }

    std::string LogText()
    {
        // Closes the log before reading, so every line written so far is in the file.
        m_log.Close();
        return zb::test::ReadWholeFile(m_path);
    }

    std::filesystem::path m_path;
    TraceLog m_log;
    TraceLogger m_logger;
};

TEST_F(LoggedCalculation, LogsOnlyThroughTheCallersLogger)
{
    CalculationSetup setup;
    AddFamilyRows(Family::SplitTube, setup);
    setup.Device().Harbinova = "HB-10";
    setup.app.PrivateLabel = "Harbinova";
    const auto calculation = MakeCalculation(Family::SplitTube);
    // The same setup runs with and without a logger; byte-identical results show that logging does
    // not change the calculation.
    const Outcome logged = RunCalculation(*calculation, setup, &m_logger);
    const Outcome silent = RunCalculation(*calculation, setup, nullptr);
    ASSERT_EQ(logged.hr, S_OK);
    ASSERT_EQ(silent.hr, S_OK);
    EXPECT_EQ(logged.result.ToBytes(), silent.result.ToBytes());

    const std::string text = LogText();
    EXPECT_NE(text.find("Zentrobalt_SplitTube["), std::string::npos);
    // The call line shows the name for the "Harbinova" label, HB-10, because PrivateLabel selects
    // it.
    EXPECT_NE(text.find("] CalculateDevice 0, [HB-10]"), std::string::npos);
    EXPECT_NE(text.find(": CalculatePressureDrop Step 99"), std::string::npos);
}

TEST_F(LoggedCalculation, ReportsMissingFamilyRowsAndTables)
{
    CalculationSetup corvella;
    AddFamilyRows(Family::Corvella, corvella);
    // No Corvella row has DataId 9, so the call is refused and the failure is logged at error
    // level.
    corvella.Device().ExtraDataId = 9;
    EXPECT_EQ(RunCalculation(*MakeCalculation(Family::Corvella), corvella, &m_logger).hr, E_INVALIDARG);

    CalculationSetup gas;
    AddFamilyRows(Family::StraightTube, gas);
    gas.data.dataTables.pop_back();  // no CompressibilityCorrectionCoefficient
    gas.UseGas(10.0, 20.0, 0.0182);
    // A gas flow so that the missing compressibility table is reached; the call still succeeds but
    // logs pCccTable==NULL.
    gas.app.Qmax = 20.0;
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), gas, &m_logger);
    ASSERT_EQ(outcome.hr, S_OK);
    // Without the table no pressure drop has a value.
    for (const double drop : outcome.result.PressureDropTable.Row(1))
        EXPECT_EQ(drop, -DBL_MAX);

    const std::string text = LogText();
    EXPECT_NE(text.find("[error]\tZentrobalt_Corvella["), std::string::npos);
    EXPECT_NE(text.find("]: invalid ZBT_CORVELLA_DATA.DataId=9"), std::string::npos);
    EXPECT_NE(text.find("]: pCccTable==NULL"), std::string::npos);
}

TEST_F(LoggedCalculation, GasLimitLinesNameTheModuleThatAsked)
{
    for (const Family family : {Family::SplitTube, Family::Corvella, Family::DualBentTube, Family::Tessaline}) {
        CalculationSetup gas;
        AddFamilyRows(family, gas);
        gas.UseGas(10.0, 20.0, 0.0182);
        gas.app.Qmax = 5000.0;  // far beyond the speed of sound in the 10 mm tube
        ASSERT_EQ(RunCalculation(*MakeCalculation(family), gas, &m_logger).hr, S_OK) << FamilyName(family);
    }
    const std::string text = LogText();
    // Every limit line carries the line of the module's own call.
    for (const char* family :
         {"Zentrobalt_SplitTube", "Zentrobalt_Corvella", "Zentrobalt_DualBentTube", "Zentrobalt_Tessaline"}) {
        std::set<std::string> lines;
        for (const char* what : {"]: flow is choked machNo", "]: velocity too high", "]: last valid point"}) {
            // Builds a pattern such as Zentrobalt_SplitTube\[(\d+)\]: velocity too high, capturing
            // the number after the module name. The regex_replace escapes the closing bracket in
            // the message.
            const std::regex pattern(std::string(family) + R"(\[(\d+))" +
                                     std::regex_replace(what, std::regex(R"(\])"), R"(\])"));
            std::smatch match;
            ASSERT_TRUE(std::regex_search(text, match, pattern)) << family << what;
            lines.insert(match[1]);
        }
        // All three messages must carry the same number, so the set holds one entry per module.
        EXPECT_EQ(lines.size(), 1u) << family;
    }
}

}  // namespace
}  // namespace zb::test
