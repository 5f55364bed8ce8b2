/*
 * Tests zb::SizingRun in two parts. ConvertProcessConditions and the two unit-factor functions are
 * static and are checked on plain data. The fixture then builds three devices and two module rows
 * holding FakeModule objects, with a liquid at flow 1000. Run filters the devices, calls each
 * device's module with a pre-filled result and converts the results it keeps. Each run of the
 * fixture's Run starts with an empty result list and returns the device indexes in result order,
 * so each filter case is a comparison of index lists.
 */
#include "CoreTestData.h"
#include "FakeModule.h"

#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "core/server/SizingRun.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using zb::SizingRun;
using zb::test::FakeModule;
using zb::test::MakeDevice;

// Process inputs followed by the expected rhoStandard, rhoB and Qmax after conversion.
struct ConditionCase {
    const char* what;
    int32_t isLiquid, isRhoStandard, isVolumeFlow, isStandardVolumeFlow;
    double p, T, kappa, rho, qmax, qmaxTransformed;
    double rhoStandard, rhoB, expectedQmax;
};

TEST(SizingRunConditionsTest, GasDensitiesAndMaximumFlowAreCompleted)
{
    // Worked cases: doubling p from 1.013 to 2.026 doubles the gas density, 1.2 to 2.4. T 273 with
    // kappa 2 gives a quarter of it, 0.3. A volume flow scales by rhoB/rho, 100 * 2.4 / 1.2 = 200.
    // A standard volume flow scales by rhoStandard/rho, 100 * 0.6 / 1.2 = 50. A liquid takes a
    // non-zero QmaxTransformed and keeps Qmax when it is 0.
    const ConditionCase cases[] = {
        {"gas at standard conditions", 0, 1, 0, 0, 1.013, 0, 1, 1.2, 100, 0, 1.2, 1.2, 100},
        {"gas at twice standard pressure", 0, 1, 0, 0, 2.026, 0, 1, 1.2, 100, 0, 1.2, 2.4, 100},
        {"operating density given", 0, 0, 0, 0, 2.026, 0, 1, 1.2, 100, 0, 0.6, 1.2, 100},
        {"compressibility and temperature", 0, 1, 0, 0, 1.013, 273, 2, 1.2, 100, 0, 1.2, 0.3, 100},
        {"liquid ignores p, T and kappa", 1, 1, 0, 0, 50, 80, 0.5, 0.998, 100, 0, 0.998, 0.998, 100},
        {"liquid takes QmaxTransformed", 1, 1, 0, 0, 1, 20, 1, 0.998, 100, 250, 0.998, 0.998, 250},
        {"gas volume flow to operating reference", 0, 1, -1, 0, 2.026, 0, 1, 1.2, 100, 0, 1.2, 2.4, 200},
        {"gas standard volume flow from operating density", 0, 0, -1, -1, 2.026, 0, 1, 1.2, 100, 0, 0.6, 1.2, 50},
        {"gas standard volume flow, standard density", 0, 1, -1, -1, 2.026, 0, 1, 1.2, 100, 0, 1.2, 2.4, 100},
        {"gas mass flow keeps Qmax", 0, 1, 0, -1, 2.026, 0, 1, 1.2, 100, 0, 1.2, 2.4, 100},
    };
    for (const ConditionCase& c : cases) {
        ApplicationData data;
        data.IsLiquid = c.isLiquid;
        data.IsRhoStandard = c.isRhoStandard;
        data.IsVolumeFlow = c.isVolumeFlow;
        data.IsStandardVolumeFlow = c.isStandardVolumeFlow;
        data.p = c.p;
        data.T = c.T;
        data.kappa = c.kappa;
        data.rhoB = data.rho = c.rho;
        data.Qmax = c.qmax;
        data.QmaxTransformed = c.qmaxTransformed;
        SizingRun::ConvertProcessConditions(data);
        EXPECT_DOUBLE_EQ(data.rhoStandard, c.rhoStandard) << c.what;
        EXPECT_DOUBLE_EQ(data.rhoB, c.rhoB) << c.what;
        EXPECT_DOUBLE_EQ(data.Qmax, c.expectedQmax) << c.what;
    }
}

TEST(SizingRunConditionsTest, UnitFactorsDivideTheCurvesButNotTheFlows)
{
    for (double factor : {1.0, 0.5, 0.0, -2.0, 1e5}) {
        ApplicationData data;
        data.PressureDropFactor = factor;
        data.VelocityFactor = factor;
        DeviceResult result = FakeModule::MakeResult(data, DeviceResult());
        SizingRun::ApplyPressureDropFactor(data, result);
        SizingRun::ApplyVelocityFactor(data, result);
        // A factor of zero or below counts as 1, so it neither divides by zero nor flips signs;
        // 0.5 turns 2.0 into 4.0.
        const double divisor = (factor <= 0.0) ? 1.0 : factor;
        // Row 0 holds flows, which unit factors leave alone.
        EXPECT_EQ(result.PressureDropTable.Cell(0, 1), 2000.0) << factor;
        EXPECT_EQ(result.PressureDropTable.Cell(1, 1), 2.0 / divisor) << factor;
        EXPECT_EQ(result.VelocityTable.Cell(0, 0), 1000.0) << factor;
        EXPECT_EQ(result.VelocityTable.Cell(1, 0), 1.0 / divisor) << factor;
        EXPECT_EQ(result.ErrorTable.Cell(1, 0), 0.1) << factor;  // errors are in percent
    }
}

// MPa or atm as the pressure unit divide by more than 1: a point without a
// value must stay -DBL_MAX, not become a finite value.
TEST(SizingRunConditionsTest, UnitFactorsKeepThePointsWithoutAValue)
{
    for (double factor : {10.0, 1.01325, 0.5}) {
        ApplicationData data;
        data.PressureDropFactor = factor;
        data.VelocityFactor = factor;
        DeviceResult result = FakeModule::MakeResult(data, DeviceResult());
        // These two cells are the ones the factors would divide.
        result.PressureDropTable.Cell(1, 1) = -DBL_MAX;
        result.VelocityTable.Cell(1, 0) = -DBL_MAX;
        SizingRun::ApplyPressureDropFactor(data, result);
        SizingRun::ApplyVelocityFactor(data, result);
        EXPECT_EQ(result.PressureDropTable.Cell(1, 1), -DBL_MAX) << factor;
        EXPECT_EQ(result.VelocityTable.Cell(1, 0), -DBL_MAX) << factor;
        EXPECT_EQ(result.PressureDropTable.Cell(0, 1), 2000.0) << factor;
    }
}

TEST(SizingRunConditionsTest, UnitFactorsLeaveTablesWithoutCellsAlone)
{
    struct Shape {
        int32_t columns, rows;
    };
    // Zero columns or zero rows: the call must keep the shape and touch no cell.
    for (const Shape shape : {Shape{0, 3}, Shape{2, 0}, Shape{0, 0}}) {
        ApplicationData data;
        data.PressureDropFactor = 0.5;
        data.VelocityFactor = 2.0;
        DeviceResult result;
        result.PressureDropTable.SetSize(shape.columns, shape.rows);
        result.VelocityTable.SetSize(shape.columns, shape.rows);
        SizingRun::ApplyPressureDropFactor(data, result);
        SizingRun::ApplyVelocityFactor(data, result);
        EXPECT_EQ(result.PressureDropTable.RowCount(), shape.rows) << shape.columns;
        EXPECT_EQ(result.VelocityTable.ColumnCount(), shape.columns) << shape.rows;
    }
}

class SizingRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The filter cases call SetUp again per case; Free first keeps rows of an earlier case
        // from piling up.
        database.Free();
        data = ApplicationData();
        zb::test::AddMaterials(database);
        // The third device names module id 2, so it goes to the second row, as the call test
        // shows.
        database.pDevices = {MakeDevice(1, "ZBS015"), MakeDevice(2, "ZBS025"), MakeDevice(3, "ZBC050", 2)};
        database.pModules.push_back({1, "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}", "SplitTube", nullptr});
        database.pModules.push_back({2, "{8D0A9599-E719-40B2-BDD9-7E3182B8F12B}", "Corvella", nullptr});
        // The raw pointers stay for reading the calls each fake module records once its row holds
        // it.
        splitTube = Attach(0, new FakeModule());
        corvella = Attach(1, new FakeModule());

        data.IsLiquid = -1;
        // The flow filters compare Qmax, 1000, against each device's Flow_min and Flow_max.
        data.Qmax = data.QmaxTransformed = 1000.0;
        data.rhoB = data.rho = 0.998;
        data.eta = 1.0;
        data.p = 1.0;
        data.T = 20.0;
        data.QFactor = 1.0;
    }

    FakeModule* Attach(size_t row, FakeModule* module)
    {
        database.pModules[row].pModule.Attach(module);
        return module;
    }

    std::vector<int32_t> Run()
    {
        results.clear();
        // A fresh SizingRun each time; results is cleared first so indexes of an earlier run do
        // not remain.
        SizingRun(data, database, results, TraceLog::Instance(), logger).Run();
        std::vector<int32_t> indexes;
        for (const DeviceResult& result : results)
            indexes.push_back(result.deviceIdx);
        return indexes;
    }

    ApplicationData data;
    DatabaseData database;
    std::vector<DeviceResult> results;
    TraceLogger logger;
    FakeModule* splitTube = nullptr;
    FakeModule* corvella = nullptr;
};

using Indexes = std::vector<int32_t>;

TEST_F(SizingRunTest, EveryFilterDropsTheDevicesThatFailIt)
{
    struct Case {
        const char* what;
        std::function<void(ApplicationData&, DatabaseData&)> change;
        Indexes calculated;
    };
    const Case cases[] = {
        {"all pass", [](ApplicationData&, DatabaseData&) {}, {0, 1, 2}},
        {"not offered under the label",
         [](ApplicationData& a, DatabaseData& d) {
             a.PrivateLabel = "Harbinova";
             // "n.a." under the chosen label hides device 1.
             d.pDevices[1].Harbinova = "n.a.";
         },
         {0, 2}},
        {"meter type",
         [](ApplicationData& a, DatabaseData& d) {
             a.MeterType = 2;
             d.pDevices[2].MeterType = 2;
         },
         {2}},
        {"meter type 0 admits all",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[2].MeterType = 7;
             // MeterType 0 admits every device, whatever the device's own type.
             a.MeterType = 0;
         },
         {0, 1, 2}},
        {"model pattern", [](ApplicationData& a, DatabaseData&) { a.DeviceFamily = {"ZBS"}; }, {0, 1}},
        {"second model pattern",
         [](ApplicationData& a, DatabaseData&) {
             // A device passes if any pattern in the list matches.
             a.DeviceFamily = {"X", "ZBC"};
         },
         {2}},
        {"model pattern under the label",
         [](ApplicationData& a, DatabaseData&) {
             a.PrivateLabel = "Quillamonte";
             // The pattern is matched against the labelled name: "Q-ZBS02" and "Q-ZBS015" differ
             // at the seventh character.
             a.DeviceFamily = {"Q-ZBS02"};
         },
         {1}},
        {"material by name",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[0].MaterialId = 2;
             // Only device 0 gets material 2, the one that name finds.
             a.Materials = {"Hastelloy C-22"};
         },
         {0}},
        {"material wildcard entry",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[0].MaterialId = 2;
             // A "*" entry admits every material, whatever the other entries find.
             a.Materials = {"Titan", "*"};
         },
         {0, 1, 2}},
        {"material in the set language",
         [](ApplicationData& a, DatabaseData&) {
             a.Language = "de";
             // A lower-case beginning of the German name is matched in the set language; all three
             // devices pass.
             a.Materials = {"edelstahl"};
         },
         {0, 1, 2}},
        {"unknown material admits material 0",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[1].MaterialId = 0;
             // A name that finds nothing gives id 0, which only device 1 now carries.
             a.Materials = {"Unobtainium"};
         },
         {1}},
        {"size pattern",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[2].PipeSize = "DN50";
             a.Sizes = {"DN5"};
         },
         {2}},
        {"longer size pattern",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[2].PipeSize = "DN5";
             // Only the common length counts: "DN5" and "DN50A" agree in their first three
             // characters.
             a.Sizes = {"DN50A"};
         },
         {2}},
        {"temperature too low",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[0].Temp_min = 21;
             a.T = 20;
         },
         {1, 2}},
        {"temperature too high",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[1].Temp_max = 19.9;
             a.T = 20;
         },
         {0, 2}},
        {"pressure too high",
         [](ApplicationData& a, DatabaseData& d) {
             d.pDevices[2].Press_max = 0.5;
             a.p = 1;
         },
         {0, 1}},
        {"flow too low", [](ApplicationData&, DatabaseData& d) { d.pDevices[0].Flow_min = 1000.5; }, {1, 2}},
        {"flow too high", [](ApplicationData&, DatabaseData& d) { d.pDevices[1].Flow_max = 999.5; }, {0, 2}},
        {"every limit itself passes",
         [](ApplicationData& a, DatabaseData& d) {
             for (DeviceRecord& device : d.pDevices) {
                 // Each limit equal to the value passes, so the comparisons include both ends.
                 device.Temp_min = device.Temp_max = a.T;
                 device.Press_max = a.p;
                 device.Flow_min = device.Flow_max = a.Qmax;
             }
         },
         {0, 1, 2}},
        // 20 degrees C and the flow as a unit's conversion brings them.
        {"a conversion's hair past a limit passes",
         [](ApplicationData& a, DatabaseData& d) {
             // T here is a few units in the last place above 20 and Flow_min 1e-15 relative above
             // Qmax; both fall within the tolerance.
             a.T = 20.000000000000004;
             d.pDevices[0].Temp_max = 20.0;
             d.pDevices[1].Flow_min = a.Qmax * (1.0 + 1e-15);
         },
         {0, 1, 2}},
        {"more than a conversion's hair is past",
         [](ApplicationData& a, DatabaseData& d) {
             // 1e-6 above in T and 1e-9 relative in flow exceed it, so devices 0 and 1 drop out.
             a.T = 20.000001;
             d.pDevices[0].Temp_max = 20.0;
             d.pDevices[1].Flow_min = a.Qmax * (1.0 + 1e-9);
         },
         {2}},
        {"NaN flow", [](ApplicationData& a, DatabaseData&) { a.Qmax = a.QmaxTransformed = NaN; }, {}},
        {"infinite flow",
         [](ApplicationData& a, DatabaseData& d) {
             // An infinite flow admits no device, even one whose Flow_max is also infinite.
             a.Qmax = a.QmaxTransformed = Inf;
             d.pDevices[0].Flow_max = Inf;
         },
         {}},
        {"NaN temperature", [](ApplicationData& a, DatabaseData&) { a.T = NaN; }, {}},
        {"NaN pressure", [](ApplicationData& a, DatabaseData&) { a.p = NaN; }, {}},
        {"NaN limit of a device", [](ApplicationData&, DatabaseData& d) { d.pDevices[1].Temp_max = NaN; }, {0, 2}},
        {"gas at zero pressure",
         [](ApplicationData& a, DatabaseData&) {
             // A standard volume flow of a gas at zero pressure with the operating density given;
             // no device is expected to be calculated.
             a.IsLiquid = 0;
             a.IsRhoStandard = 0;
             a.IsVolumeFlow = -1;
             a.IsStandardVolumeFlow = -1;
             a.QmaxTransformed = 0;
             a.kappa = 1;
             a.p = 0;
         },
         {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the fixture's fresh state.
        SetUp();
        c.change(data, database);
        EXPECT_EQ(Run(), c.calculated) << c.what;
    }
}

TEST_F(SizingRunTest, ModulesGetThePreFilledResultAndTheDeviceIndex)
{
    // Run pre-fills MinValidFlow from the device and MaxValidFlow from Qmax before calling the
    // module.
    database.pDevices[0].Flow_min = 150.0;
    data.Qmax = data.QmaxTransformed = 1200.0;
    Run();
    ASSERT_EQ(splitTube->calls.size(), 2u);
    EXPECT_EQ(splitTube->calls[0].deviceIndex, 0);
    EXPECT_EQ(splitTube->calls[0].preFilledMaxValidFlow, 1200.0);
    EXPECT_EQ(splitTube->calls[0].preFilledMinValidFlow, 150.0);
    EXPECT_TRUE(splitTube->calls[0].hadLogger);
    EXPECT_EQ(splitTube->calls[1].deviceIndex, 1);
    ASSERT_EQ(corvella->calls.size(), 1u);
    EXPECT_EQ(corvella->calls[0].deviceIndex, 2);
}

TEST_F(SizingRunTest, OnlyTheFirstCreatedModuleOfTheDevicesIdIsCalled)
{
    // A second row with the same module id 1; only the first row with a created module is called.
    database.pModules.push_back({1, "{00000000-0000-0000-0000-000000000001}", "Second", nullptr});
    FakeModule* second = Attach(2, new FakeModule());
    Run();
    EXPECT_EQ(splitTube->calls.size(), 2u);
    EXPECT_TRUE(second->calls.empty());

    // A row whose module could not be created is passed over.
    database.pModules[0].pModule = nullptr;
    EXPECT_EQ(Run(), (Indexes{0, 1, 2}));
    EXPECT_EQ(second->calls.size(), 2u);
}

TEST_F(SizingRunTest, DevicesWithoutModuleOrWithAFailingModuleGiveNoResult)
{
    // Device 1 names a module id with no row and device 2's module fails, so only device 0 keeps a
    // result.
    database.pDevices[1].ModuleId = 9;
    Attach(1, new FakeModule(FakeModule::Answer::Failure));
    EXPECT_EQ(Run(), (Indexes{0}));
}

TEST_F(SizingRunTest, ASuccessWithoutBytesKeepsAResetResult)
{
    // A success without bytes keeps the reset result, with deviceIdx -1, no table rows and valid
    // flows of 0.
    Attach(1, new FakeModule(FakeModule::Answer::NoBytes));
    data.QFactor = 2.0;
    EXPECT_EQ(Run(), (Indexes{0, 1, -1}));
    EXPECT_EQ(results[2].MaxValidFlow, 0.0);
    EXPECT_EQ(results[2].PressureDropTable.RowCount(), 0);
}

TEST_F(SizingRunTest, ResultsAreConvertedToTheUsersUnits)
{
    // Worked: MaxValidFlow 1000 / 2 / 0.998; the pressure drop value 2.0 / 0.5 = 4.0; the velocity
    // value 4.0 / 2 = 2.0.
    data.IsVolumeFlow = -1;
    data.QFactor = 2.0;
    data.PressureDropFactor = 0.5;
    data.VelocityFactor = 2.0;
    Run();
    ASSERT_EQ(results.size(), 3u);
    const DeviceResult& result = results[0];
    EXPECT_EQ(result.MaxValidFlow, 1000.0 / 2.0 / 0.998);
    EXPECT_EQ(result.MinValidFlow, 100.0 / 2.0 / 0.998);
    EXPECT_EQ(result.PressureDropTable.Cell(1, 1), 4.0);
    EXPECT_EQ(result.VelocityTable.Cell(1, 1), 2.0);
    EXPECT_EQ(result.PressureDropTable.Cell(0, 1), 2000.0);  // flows are converted when read
    EXPECT_EQ(result.ChokedFlowLimitValue, 3000.0);
}

TEST_F(SizingRunTest, TheValidRangeIsDividedByQFactorThenByTheDensity)
{
    // Cases where one division by the product would differ in the last bit.
    struct Case {
        double qmax, qFactor, rho;
        int32_t isVolumeFlow;
    };
    const Case cases[] = {
        {1000.0, 3.6, 0.7, -1}, {1000.0, 1.5, 1.2, -1}, {100.0, 0.2777, 0.998, -1}, {1000.0, 3.6, 0.7, 0}};
    for (const Case& c : cases) {
        SetUp();
        data.Qmax = data.QmaxTransformed = c.qmax;
        data.QFactor = c.qFactor;
        data.rhoB = data.rho = c.rho;
        data.IsVolumeFlow = c.isVolumeFlow;
        Run();
        ASSERT_FALSE(results.empty());
        // A non-zero IsVolumeFlow divides twice in this order, for example 1000 / 3.6 / 0.7 rather
        // than 1000 / 2.52.
        const double expected = c.isVolumeFlow ? c.qmax / c.qFactor / c.rho : c.qmax / c.qFactor;
        EXPECT_EQ(results[0].MaxValidFlow, expected) << c.qmax << " " << c.qFactor << " " << c.rho;
    }
}

TEST_F(SizingRunTest, AZeroDensityOrQFactorLeavesNoInfinityInAResult)
{
    struct Case {
        const char* what;
        double qFactor, rho;
    };
    // A zero divisor must leave -DBL_MAX in both valid flows and only finite numbers in every
    // table cell.
    for (const Case& c : {Case{"zero density", 1.0, 0.0}, Case{"zero QFactor", 0.0, 0.998}}) {
        SetUp();
        data.IsVolumeFlow = -1;
        data.QFactor = c.qFactor;
        data.rhoB = data.rho = c.rho;
        Run();
        ASSERT_EQ(results.size(), 3u) << c.what;
        for (const DeviceResult& result : results) {
            EXPECT_EQ(result.MaxValidFlow, -DBL_MAX) << c.what;
            EXPECT_EQ(result.MinValidFlow, -DBL_MAX) << c.what;
            for (const DataTable* table : {&result.PressureDropTable, &result.VelocityTable, &result.ErrorTable})
                for (int32_t row = 0; row < table->RowCount(); ++row)
                    for (int32_t column = 0; column < table->ColumnCount(); ++column)
                        EXPECT_TRUE(std::isfinite(table->Cell(row, column))) << c.what;
        }
    }
}

}  // namespace
