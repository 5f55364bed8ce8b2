/*
 * Tests zb::ResultVariables, which answers named variables for one entry of a result list from the
 * application data and the database. Get builds a fresh ResultVariables over the fixture's members
 * on every call, so changes to data or results between calls are seen at once. The fixture holds
 * two devices and one result made by FakeModule::MakeResult for device index 1. Number and Table
 * read a variable and check its variant type, Table turning the byte array back into a DataTable.
 * The tests show flows and limits divided by a flow divisor on reading while the stored result
 * stays unchanged.
 */
#include "CoreTestData.h"
#include "FakeModule.h"

#include "common/logging/TraceLogger.h"
#include "core/server/ResultVariables.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using zb::test::FakeModule;
using zb::test::MakeDevice;

class ResultVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device id 12, "ZBS025", sits at index 1, which data.deviceIndex selects for the result
        // made next.
        database.pDevices = {MakeDevice(11, "ZBS015"), MakeDevice(12, "ZBS025")};
        data.deviceIndex = 1;
        results.push_back(FakeModule::MakeResult(data, DeviceResult()));
        // Reading divides flows by a divisor built from QFactor; 1.0 leaves them as stored in the
        // tests that do not set it.
        data.QFactor = 1.0;
    }

    HRESULT Get(int32_t index, const char* name, Variant& value)
    {
        return zb::ResultVariables(data, database, results, logger).Get(index, name, value);
    }

    double Number(const char* name)
    {
        Variant value;
        EXPECT_EQ(Get(0, name, value), S_OK) << name;
        EXPECT_EQ(value.Type(), VT_R8) << name;
        return value.GetR8();
    }

    DataTable Table(const char* name)
    {
        Variant value;
        EXPECT_EQ(Get(0, name, value), S_OK) << name;
        EXPECT_EQ(value.Type(), VT_ARRAY | VT_UI1) << name;
        DataTable table;
        // A variant that holds no bytes gives an empty table; the type expectation above has
        // already reported it.
        const std::vector<uint8_t>* bytes = value.GetBytes();
        if (!bytes)
            return table;
        // Deserialize must consume the whole buffer; a shorter count would mean bytes left over.
        size_t size = bytes->size();
        EXPECT_EQ(table.Deserialize(bytes->data(), size), bytes->size()) << name;
        return table;
    }

    ApplicationData data;
    DatabaseData database;
    std::vector<DeviceResult> results;
    TraceLogger logger;
};

TEST_F(ResultVariablesTest, IndexesOutsideTheResultsAreRefused)
{
    Variant value;
    // Only index 0 exists, so -1 and one past the end are refused; with no results even 0 is.
    for (int32_t index : {-1, 1, 1000})
        EXPECT_EQ(Get(index, "MaxValidFlow", value), E_INVALIDARG) << index;
    results.clear();
    EXPECT_EQ(Get(0, "MaxValidFlow", value), E_INVALIDARG);
}

TEST_F(ResultVariablesTest, DeviceNamesFollowThePrivateLabelAndCheckTheDeviceIndex)
{
    struct Case {
        const char* label;
        const char* name;
    };
    // "Harbinova" adds "H-" and "Quillamonte" adds "Q-"; an empty label, "TALVEN" and lower-case
    // "harbinova" leave the name bare, so the label is matched with case.
    for (const Case& c : {Case{"", "ZBS025"}, Case{"TALVEN", "ZBS025"}, Case{"Harbinova", "H-ZBS025"},
                          Case{"harbinova", "ZBS025"}, Case{"Quillamonte", "Q-ZBS025"}}) {
        data.PrivateLabel = c.label;
        Variant value;
        ASSERT_EQ(Get(0, "DeviceId", value), S_OK);
        EXPECT_EQ(value.Type(), VT_BSTR);
        EXPECT_EQ(value.GetBstr(), c.name) << c.label;
    }
    Variant id;
    ASSERT_EQ(Get(0, "DeviceDbId", id), S_OK);
    EXPECT_EQ(id.Type(), VT_INT);
    // DeviceDbId answers the database id 12, not the index 1.
    EXPECT_EQ(id.GetInt(), 12);

    // A result's deviceIdx outside 0..1 is refused for both names instead of being read past
    // pDevices.
    for (int32_t bad : {-1, 2}) {
        results[0].deviceIdx = bad;
        Variant value;
        EXPECT_EQ(Get(0, "DeviceId", value), E_INVALIDARG) << bad;
        EXPECT_EQ(Get(0, "DeviceDbId", value), E_INVALIDARG) << bad;
    }
}

TEST_F(ResultVariablesTest, ValuesAtMaxFlowAreTheLastCellOrZeroForAnEmptyTable)
{
    // The last cell of each of the fake result's tables is answered.
    EXPECT_EQ(Number("ErrorAtMaxFlow"), -0.2);
    EXPECT_EQ(Number("VelocityAtMaxFlow"), 4.0);
    EXPECT_EQ(Number("PressureDropAtMaxFlow"), 2.0);
    // After Reset the tables are empty and both answers are 0.0.
    results[0].Reset();
    EXPECT_EQ(Number("ErrorAtMaxFlow"), 0.0);
    EXPECT_EQ(Number("PressureDropAtMaxFlow"), 0.0);
}

TEST_F(ResultVariablesTest, FlowsAndLimitsAreDividedByTheFlowDivisorWhenRead)
{
    struct Case {
        int32_t isVolumeFlow;
        int32_t isStandardVolumeFlow;
        double divisor;
    };
    data.QFactor = 2.0;
    data.rhoB = 0.5;
    data.rhoStandard = 0.25;
    // Divisor by flow kind: mass flow uses QFactor 2; volume flow 2 * 0.5 = 1; standard volume
    // flow 2 * 0.25 = 0.5; the standard flag without volume flow stays 2. So 3000 reads as 1500,
    // 3000 and 6000.
    for (const Case& c : {Case{0, 0, 2.0}, Case{-1, 0, 1.0}, Case{-1, -1, 0.5}, Case{0, -1, 2.0}}) {
        data.IsVolumeFlow = c.isVolumeFlow;
        data.IsStandardVolumeFlow = c.isStandardVolumeFlow;
        EXPECT_EQ(Number("ChokedFlowLimitValue"), 3000.0 / c.divisor);
        EXPECT_EQ(Number("MaxVelocityLimitValue"), DBL_MAX);  // no limit stays no limit
        const DataTable table = Table("PressureDropTable");
        ASSERT_EQ(table.RowCount(), 2);
        EXPECT_EQ(table.Cell(0, 0), 1000.0 / c.divisor);
        EXPECT_EQ(table.Cell(0, 1), 2000.0 / c.divisor);
        // Row 0 holds flows and is divided; row 1 holds values and is not.
        EXPECT_EQ(table.Cell(1, 1), 2.0);  // values stay
    }
    // The stored result is not changed by reading.
    EXPECT_EQ(results[0].PressureDropTable.Cell(0, 1), 2000.0);
    EXPECT_EQ(results[0].ChokedFlowLimitValue, 3000.0);
}

TEST_F(ResultVariablesTest, AFlowWithoutAValueKeepsItsMark)
{
    data.QFactor = 2.0;
    results[0].PressureDropTable.Cell(0, 1) = -DBL_MAX;
    // Dividing -DBL_MAX by 2 would give a finite number that looks like a real flow.
    EXPECT_EQ(Table("PressureDropTable").Cell(0, 1), -DBL_MAX);
}

TEST_F(ResultVariablesTest, AZeroDivisorGivesMissingValuesNotInfinities)
{
    struct Case {
        const char* what;
        double qFactor, rhoB;
        int32_t isVolumeFlow;
    };
    // The volume flow divisor becomes 1.0 * 0.0, the mass flow divisor is QFactor 0 itself.
    const Case cases[] = {{"zero density of a volume flow", 1.0, 0.0, -1}, {"zero QFactor", 0.0, 0.998, 0}};
    for (const Case& c : cases) {
        data.QFactor = c.qFactor;
        data.rhoB = c.rhoB;
        data.IsVolumeFlow = c.isVolumeFlow;
        // A limit that cannot be divided reads as the gap mark, while no limit stays DBL_MAX.
        EXPECT_EQ(Number("ChokedFlowLimitValue"), -DBL_MAX) << c.what;
        EXPECT_EQ(Number("MaxVelocityLimitValue"), DBL_MAX) << c.what;
        // Every flow in row 0 of each table becomes the gap mark, not an infinity.
        for (const char* name : {"PressureDropTable", "VelocityTable", "ErrorTable"}) {
            const DataTable table = Table(name);
            ASSERT_GT(table.RowCount(), 0) << name;
            for (int32_t column = 0; column < table.ColumnCount(); ++column)
                EXPECT_EQ(table.Cell(0, column), -DBL_MAX) << c.what << " " << name;
        }
    }
}

TEST_F(ResultVariablesTest, TablesKeepTheirNamesAndShape)
{
    // With QFactor 1000 the error table's first flow reads 1.0, while the error value in row 2
    // stays -0.2.
    data.QFactor = 1000.0;
    const DataTable error = Table("ErrorTable");
    EXPECT_EQ(error.Name(), "Error");
    ASSERT_EQ(error.RowCount(), 3);
    EXPECT_EQ(error.Cell(0, 0), 1.0);
    EXPECT_EQ(error.Cell(2, 1), -0.2);
    EXPECT_EQ(Table("VelocityTable").Name(), "Velocity");

    results[0].Reset();  // empty tables still travel as 72 bytes
    const DataTable empty = Table("VelocityTable");
    EXPECT_EQ(empty.RowCount(), 0);
    EXPECT_EQ(empty.Name(), "Velocity");
}

TEST_F(ResultVariablesTest, ValidFlowsAreAnsweredAsStored)
{
    // The valid flows are answered undivided even with QFactor 10.
    results[0].MaxValidFlow = 1234.5;
    results[0].MinValidFlow = 12.5;
    data.QFactor = 10.0;
    EXPECT_EQ(Number("MaxValidFlow"), 1234.5);
    EXPECT_EQ(Number("MinValidFlow"), 12.5);
}

TEST_F(ResultVariablesTest, UnknownNamesFailAndGraphsAreServed)
{
    Variant value;
    // Names are compared with case, so the lower-case spelling fails.
    EXPECT_EQ(Get(0, "Nothing", value), E_FAIL);
    EXPECT_EQ(Get(0, "maxvalidflow", value), E_FAIL);
    // The graph names answer bytes, the graph data names a string.
    for (const char* graph : {"ErrorGraph", "VelocityGraph", "PressureDropGraph"}) {
        EXPECT_EQ(Get(0, graph, value), S_OK) << graph;
        EXPECT_EQ(value.Type(), VT_ARRAY | VT_UI1) << graph;
    }
    for (const char* graph : {"ErrorGraphData", "VelocityGraphData", "PressureDropGraphData"}) {
        EXPECT_EQ(Get(0, graph, value), S_OK) << graph;
        EXPECT_EQ(value.Type(), VT_BSTR) << graph;
    }
}

}  // namespace
