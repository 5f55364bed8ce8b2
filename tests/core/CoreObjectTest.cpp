/*
 * Tests the core object in this process through its class factory. The fixture connects the sample
 * database, creates a core and loads the database into it. The tests then check factory refusals
 * and object counting, what was loaded into g_dbData and the version texts. They also check how
 * results accumulate and clear, how a water run filters devices, that a database update is refused
 * during a run, and that some methods only fail. Expected figures come from querying the sample
 * database directly, so they follow its contents.
 */
#include "FakeModule.h"
#include "support/SampleDatabase.h"
#include "support/SizingRequest.h"

#include "core/server/CoZentrobalt_Core.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <BuildVersion.h>

#include <regex>

namespace {

using zb::ComPtr;
using zb::test::FakeModule;

ComPtr<IZentrobalt_Core> CreateCore()
{
    ComPtr<IZentrobalt_Core> core;
    // The core is created in process through the factory singleton, with no outer object.
    EXPECT_EQ(CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid()),
              S_OK);
    return core;
}

// Calls one Variant-returning getter through a member pointer and requires an int answer.
int32_t IntResult(HRESULT (IZentrobalt_Core::*method)(Variant&), IZentrobalt_Core& core)
{
    Variant value;
    EXPECT_EQ((core.*method)(value), S_OK);
    EXPECT_EQ(value.Type(), VT_INT);
    return value.GetInt();
}

class CoreObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zb::test::ConnectSampleDatabase();
        core = CreateCore();
        ASSERT_TRUE(core);
        Variant unused;
        ASSERT_EQ(core->UpdateDatabase(unused), S_OK);
    }

    ComPtr<IZentrobalt_Core> core;
};

TEST(CoreClassFactoryTest, RefusesAggregationAndUnknownInterfaces)
{
    // g_objectCount counts live core objects; the test compares against its starting value, not
    // against zero.
    const int32_t objects = g_objectCount;
    auto& factory = CoZentrobalt_CoreClassFactory::Instance();
    // The non-null dummy proves the refused calls write null to the out pointer.
    void* object = reinterpret_cast<void*>(1);
    // Passing any non-null outer IUnknown asks for aggregation, which the factory refuses.
    EXPECT_EQ(factory.CreateInstance(reinterpret_cast<IUnknown*>(&factory), IID_IZentrobalt_Core, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory.CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_objectCount, objects);  // the object made for the refused interface is gone

    ComPtr<IZentrobalt_Core> core = CreateCore();
    EXPECT_EQ(g_objectCount, objects + 1);
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(core.As(IID_IUnknown, unknown), S_OK);
    ComPtr<IClassFactory> wrong;
    EXPECT_EQ(core.As(IID_IClassFactory, wrong), E_NOINTERFACE);
    unknown.Reset();
    // The count returns to its start only after both references are released, because the IUnknown
    // obtained through As holds its own.
    core.Reset();
    EXPECT_EQ(g_objectCount, objects);
}

TEST_F(CoreObjectTest, LoadsTheSampleDatabaseWithEveryModule)
{
    EXPECT_EQ(IntResult(&IZentrobalt_Core::GetDatabaseStatus, *core), 1);
    EXPECT_EQ(g_dbData.nDevices(), std::stoi(zb::test::QuerySampleDatabase("SELECT count(*) FROM ZBT_DEVICE_DATA")));
    // Seven module records are expected, each with its module object loaded.
    ASSERT_EQ(g_dbData.nModules(), 7);
    for (const CalculationModuleRecord& module : g_dbData.pModules)
        EXPECT_TRUE(module.pModule) << module.ModuleName;
    for (const char* name : {"MoodyChart", "CompressibilityCorrectionCoefficient", "BasicBendLossCoefficent",
                             "ReynoldsNumberCorrection", "OutletPipeLengthCorrection", "BendCombination"}) {
        const DataTable* table = g_dbData.GetDataTable(name);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_GE(table->RowCount(), 2) << name;
        EXPECT_GE(table->ColumnCount(), 2) << name;
    }
    // Devices in sort order, and the first row of the Moody chart as stored.
    for (int32_t k = 1; k < g_dbData.nDevices(); ++k)
        EXPECT_LE(g_dbData.pDevices[k - 1].Sortorder, g_dbData.pDevices[k].Sortorder);
    const DataTable* moody = g_dbData.GetDataTable("MoodyChart");
    // Row 0 must be the row with the smallest y, and cell column 1 must hold the stored column
    // [001].
    EXPECT_EQ(moody->Cell(0, 1),
              std::stod(zb::test::QuerySampleDatabase("SELECT [001] FROM ZBT_DT_MOODY_CHART ORDER BY y LIMIT 1")));

    // The languages are loaded now, so one can be chosen.
    Variant language = Variant::Bstr("DE");
    EXPECT_EQ(core->SetInputVariable("Language", language), S_OK);
}

TEST_F(CoreObjectTest, VersionTextsNeedNoResult)
{
    Variant version;
    // The index is not checked for the version texts: -5 and 99 both work without any run.
    ASSERT_EQ(core->GetResultVariable(-5, "Version", version), S_OK);
    EXPECT_TRUE(std::regex_match(version.GetBstr(), std::regex(R"(ZBT-Core\(exe\) \d+\.\d+\.\d+\.\d+; )")))
        << version.GetBstr();
    EXPECT_EQ(version.GetBstr(), "ZBT-Core(exe) " ZB_VERSION_TEXT "; ");  // the build's one version
    Variant dbVersion;
    ASSERT_EQ(core->GetResultVariable(99, "DbVersion", dbVersion), S_OK);
    EXPECT_EQ(dbVersion.GetBstr(),
              zb::test::QuerySampleDatabase("SELECT Version FROM ZBT_REVISION_HISTORY ORDER BY Date DESC LIMIT 1"));
    Variant result;
    // A per-result name at index 0 with no run made is refused with E_INVALIDARG.
    EXPECT_EQ(core->GetResultVariable(0, "MaxValidFlow", result), E_INVALIDARG);
}

TEST_F(CoreObjectTest, RunsAccumulateUntilClearResults)
{
    const HRESULT first = zb::test::RunSizing(*core, zb::test::WaterRequest());
    ASSERT_GT(first, 0);
    Variant unused;
    // A second run on the same inputs appends the same results again.
    EXPECT_EQ(core->CalculateRaw(unused), 2 * first);
    Variant name;
    EXPECT_EQ(core->GetResultVariable(2 * first - 1, "DeviceId", name), S_OK);
    // Valid indices run from 0 to 2 * first - 1.
    EXPECT_EQ(core->GetResultVariable(2 * first, "DeviceId", name), E_INVALIDARG);

    EXPECT_EQ(core->ClearResults(unused), S_OK);
    // After ClearResults even index 0 is out of range.
    EXPECT_EQ(core->GetResultVariable(0, "DeviceId", name), E_INVALIDARG);
}

TEST_F(CoreObjectTest, ClearResultsRestoresEveryInput)
{
    const zb::test::SizingRequest water = zb::test::WaterRequest();
    const HRESULT count = zb::test::RunSizing(*core, water);
    ASSERT_GT(count, 0);
    const auto plain = zb::test::ReadResults(*core, count);

    // Inputs that the request does not send: ClearResults must undo them.
    for (const auto& [name, value] : zb::test::SizingRequest{{"PressureDropFactor", Variant::R8(0.5)},
                                                             {"VelocityFactor", Variant::R8(2.0)},
                                                             {"Sizes", Variant::Bstr("NO SUCH SIZE")}}) {
        Variant var = value;
        ASSERT_EQ(core->SetInputVariable(name, var), S_OK) << name;
    }
    // The second run matches the plain one only if the three extra inputs were reset before it.
    ASSERT_EQ(zb::test::RunSizing(*core, water), count);
    EXPECT_EQ(zb::test::ReadResults(*core, count), plain);
}

TEST_F(CoreObjectTest, TheWaterRunFiltersByTheDeviceLimits)
{
    const HRESULT count = zb::test::RunSizing(*core, zb::test::WaterRequest());
    ASSERT_GT(count, 0);
    // The expected count applies the request's conditions (20 for temperature, 1 for pressure,
    // 1000 for flow) to each device's limits and its TALVEN column.
    const int expected = std::stoi(zb::test::QuerySampleDatabase(
        "SELECT count(*) FROM ZBT_DEVICE_DATA WHERE TALVEN <> 'n.a.' AND Temp_min <= 20 AND Temp_max >= 20 "
        "AND Press_max >= 1 AND Flow_min <= 1000 AND Flow_max >= 1000"));
    EXPECT_EQ(count, expected);
    for (const zb::test::ResultSnapshot& result : zb::test::ReadResults(*core, count)) {
        EXPECT_LE(result.minValidFlow, result.maxValidFlow) << result.deviceId;
        // The error table is 72 + 2400 = 2472 bytes and the velocity table 72 + 1600 = 1672; they
        // differ only in the factor 3 against 2.
        EXPECT_EQ(result.errorTable.size(), 72u + 8 * 3 * 100) << result.deviceId;
        EXPECT_EQ(result.velocityTable.size(), 72u + 8 * 2 * 100) << result.deviceId;
    }
}

TEST_F(CoreObjectTest, AnUpdateDuringARunIsRefused)
{
    // A module that calls back into the core while it calculates.
    auto* probe = new FakeModule();
    HRESULT updateAnswer = S_OK;
    int32_t activeDuringRun = 0;
    // onCall runs inside the calculation, so both calls see a run in progress.
    probe->onCall = [&] {
        Variant unused;
        updateAnswer = core->UpdateDatabase(unused);
        activeDuringRun = IntResult(&IZentrobalt_Core::GetActiveCalculationsCount, *core);
    };
    for (CalculationModuleRecord& module : g_dbData.pModules)
        module.pModule = ComPtr<IZentrobalt_DeviceCalculation>(probe);
    // This Release gives up the reference from new, leaving the module records' ComPtrs as the
    // probe's owners.
    probe->Release();

    ASSERT_GT(zb::test::RunSizing(*core, zb::test::WaterRequest()), 0);
    EXPECT_EQ(updateAnswer, E_ABORT);
    // During the run one calculation is active, and the update is refused with E_ABORT; after the
    // run none is active.
    EXPECT_EQ(activeDuringRun, 1);
    EXPECT_EQ(IntResult(&IZentrobalt_Core::GetActiveCalculationsCount, *core), 0);
    EXPECT_EQ(IntResult(&IZentrobalt_Core::GetDatabaseStatus, *core), 1);  // the refused update changed nothing
}

TEST_F(CoreObjectTest, TheUnimplementedMethodsFail)
{
    Variant unused;
    // These methods exist but answer E_FAIL whatever the input.
    EXPECT_EQ(core->ConvertToCustom(unused), E_FAIL);
    EXPECT_EQ(core->RoundResults(unused), E_FAIL);
    EXPECT_EQ(core->TransformResults(0, unused), E_FAIL);
}

}  // namespace
