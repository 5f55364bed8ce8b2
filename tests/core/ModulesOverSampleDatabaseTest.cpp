/*
 * Runs every calculation module in a sample database against each of its devices, for water and
 * for air. SetUpTestSuite connects the sample database once, makes a core object through its class
 * factory and has it update the database, which fills the g_dbData that both tests read. Calculate
 * builds application data for one device and fluid, pre-fills a DeviceResult, passes it to the
 * module as a byte variant and reads the answer back. ExpectSoundTable then checks each table's
 * shape and that every cell is a number or the -DBL_MAX gap mark.
 */
#include "support/SampleDatabase.h"

#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "core/contract/IZentrobalt_Core.h"
#include "core/records/ApplicationData.h"
#include "core/records/DeviceResult.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

namespace {

using zb::ComPtr;

// Process conditions of one test fluid; qmax is clamped into each device's flow range before use,
// so one value serves every device.
struct Fluid {
    const char* name;
    int32_t isLiquid;
    double rhoB;  // kg/l
    double eta;  // mPa s
    double p;  // bar
    double qmax;  // kg/h
};

const Fluid kWater = {"water", 1, 0.998, 1.002, 1.0, 1000.0};
const Fluid kAir = {"air", 0, 0.01189, 0.018, 10.0, 100.0};

// Each name is compared with CalculationModuleRecord::ModuleName in the device loop, so a family
// missing from the sample database fails the last check there; the class identifiers are only used
// for creation.
const std::map<std::string, CLSID> kModules = {
    {"Zentrobalt_SplitTube", zb::MakeGuid("{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}")},
    {"Zentrobalt_Corvella", zb::MakeGuid("{8D0A9599-E719-40B2-BDD9-7E3182B8F12B}")},
    {"Zentrobalt_DualBentTube", zb::MakeGuid("{D8733753-7EA2-4291-93AC-3017134ACF51}")},
    {"Zentrobalt_LowFlow", zb::MakeGuid("{5E7DCDE8-CBC7-45B8-A3D7-BAC3720C6937}")},
    {"Zentrobalt_Tessaline", zb::MakeGuid("{5C3B27AA-EF1F-4E26-897A-FA0B0ED540B8}")},
    {"Zentrobalt_Nimbrel", zb::MakeGuid("{E82A36D9-7D6F-4D70-BA44-2A68DCB1953A}")},
    {"Zentrobalt_StraightTube", zb::MakeGuid("{4B280186-9BEB-4636-BA77-3B96D301E5CD}")},
};

// NaN and both infinities fail; -DBL_MAX, the mark for a point without a value, and DBL_MAX, used
// for no limit, pass.
bool IsValueOrGap(double value)
{
    return std::isfinite(value) || value == -DBL_MAX;
}

class ModulesOverSampleDatabaseTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so both tests share the database state loaded here.
    static void SetUpTestSuite()
    {
        zb::test::ConnectSampleDatabase();
        ComPtr<IZentrobalt_Core> core;
        ASSERT_EQ(
            CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid()),
            S_OK);
        // Only UpdateDatabase's S_OK is checked; its output argument is not inspected.
        Variant unused;
        ASSERT_EQ(core->UpdateDatabase(unused), S_OK);
    }

    // The device calculated for the fluid, with the flow moved into the device's range.
    static HRESULT Calculate(IZentrobalt_DeviceCalculation& module, int32_t index, const Fluid& fluid,
                             DeviceResult& result)
    {
        // index is not checked here; the caller loops only up to nDevices().
        const DeviceRecord& device = g_dbData.pDevices[static_cast<size_t>(index)];
        ApplicationData data;
        data.IsLiquid = fluid.isLiquid;
        // One density serves as operating, current and standard density, so no conversion between
        // them changes the value.
        data.rhoB = data.rho = data.rhoStandard = fluid.rhoB;
        data.eta = fluid.eta;
        data.p = fluid.p;
        data.T = 20.0;
        data.RoSh = 1.4;
        data.MolecularWeight = fluid.isLiquid ? 18.015 : 28.96;
        data.kappa = 1.0;
        data.QFactor = 1.0;
        // Example: water at 1000 kg/h on a device with flows 50 to 800 is sized at 800. std::clamp
        // needs Flow_min not above Flow_max.
        data.Qmax = std::clamp(fluid.qmax, device.Flow_min, device.Flow_max);
        data.deviceIndex = index;
        // Reset clears any earlier answer before the valid range is pre-filled from the device
        // minimum and the clamped Qmax.
        result.Reset();
        result.MinValidFlow = device.Flow_min;
        result.MaxValidFlow = data.Qmax;
        // The variant carries the pre-filled result into the module and its answer back out.
        Variant bytes = result.ToVariant();
        TraceLogger logger = TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT);
        const HRESULT hr = module.CalculateDevice(&data, &g_dbData, &logger, &bytes);
        // The answer is read back only on success; on failure the result keeps the pre-filled
        // values and the caller checks hr.
        if (SUCCEEDED(hr)) {
            EXPECT_TRUE(result.FromVariant(&bytes));
        }
        return hr;
    }

    // An ASSERT here returns from this helper only, so the caller's later checks still run.
    static void ExpectSoundTable(const DataTable& table, int32_t rows, const std::string& what)
    {
        ASSERT_EQ(table.RowCount(), rows) << what;
        ASSERT_EQ(table.ColumnCount(), 100) << what;
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < 100; ++c)
                EXPECT_TRUE(IsValueOrGap(table.Cell(r, c))) << what << " cell " << r << "," << c;
    }
};

TEST_F(ModulesOverSampleDatabaseTest, EveryModuleIsCreatedByItsClassIdentifier)
{
    for (const auto& [name, clsid] : kModules) {
        ComPtr<IZentrobalt_DeviceCalculation> module;
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZentrobalt_DeviceCalculation, module.PutVoid()),
            S_OK)
            << name;
        EXPECT_TRUE(module) << name;
    }
}

TEST_F(ModulesOverSampleDatabaseTest, EveryDeviceGivesSoundResultsForWaterAndAir)
{
    std::map<std::string, int> devicesPerModule;
    for (int32_t index = 0; index < g_dbData.nDevices(); ++index) {
        const DeviceRecord& device = g_dbData.pDevices[static_cast<size_t>(index)];
        // The first row with the device's ModuleId and a created module object is taken; later
        // matching rows are skipped by !module.
        const CalculationModuleRecord* module = nullptr;
        for (const CalculationModuleRecord& row : g_dbData.pModules)
            if (row.ModuleId == device.ModuleId && row.pModule && !module)
                module = &row;
        ASSERT_NE(module, nullptr) << device.TALVEN;
        // Counted so the final loop can require at least one device per listed module.
        ++devicesPerModule[module->ModuleName];

        const bool nimbrel = module->ModuleName == "Zentrobalt_Nimbrel";
        for (const Fluid* fluid : {&kWater, &kAir}) {
            const std::string what = device.TALVEN + " with " + fluid->name;
            DeviceResult result;
            const HRESULT hr = Calculate(*module->pModule, index, *fluid, result);
            if (nimbrel && fluid == &kAir) {
                EXPECT_TRUE(FAILED(hr)) << what;  // the Nimbrel family sizes liquids only
                continue;
            }
            ASSERT_EQ(hr, S_OK) << what;
            EXPECT_EQ(result.deviceIdx, index) << what;
            ExpectSoundTable(result.ErrorTable, 3, what + " error");
            ExpectSoundTable(result.VelocityTable, 2, what + " velocity");
            ExpectSoundTable(result.PressureDropTable, 2, what + " pressure drop");
            // A relative tolerance: Flow_max 1000 allows 1e-6 past either end of the device range.
            const double slack = 1e-9 * device.Flow_max;
            EXPECT_GE(result.MinValidFlow, device.Flow_min - slack) << what;
            EXPECT_LE(result.MinValidFlow, result.MaxValidFlow) << what;
            EXPECT_LE(result.MaxValidFlow, device.Flow_max + slack) << what;
            EXPECT_TRUE(IsValueOrGap(result.ChokedFlowLimitValue)) << what;  // DBL_MAX for no limit
            EXPECT_TRUE(IsValueOrGap(result.MaxVelocityLimitValue)) << what;
        }
    }
    // operator[] inserts zero for a name no device used, so that family fails instead of being
    // skipped.
    for (const auto& [name, clsid] : kModules)
        EXPECT_GT(devicesPerModule[name], 0) << name << " has no device in the sample database";
}

}  // namespace
