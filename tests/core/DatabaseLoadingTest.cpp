/*
 * Tests how the core loads its catalogue from the sample SQLite database into the global g_dbData,
 * through IZentrobalt_Core::UpdateDatabase and also directly through zb::DatabaseLoader. Each test
 * first changes the sample database with SQL statements given to ChangedSampleDatabase. It then
 * runs a load and checks the HRESULT, the reported status, which named data tables and row tables
 * were filled, and which message boxes were shown. The fixture connects the sample database and
 * creates a core for every test. Message boxes go to a recorder for as long as the fixture lives,
 * so no dialog is shown.
 */
#include "FakeModule.h"
#include "RecordingMessageBoxService.h"
#include "support/SampleDatabase.h"
#include "support/SizingRequest.h"

#include "common/logging/TraceLog.h"
#include "core/server/CoZentrobalt_Core.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "core/server/DatabaseLoader.h"
#include "platform/com/ComPtr.h"
#include "platform/oledb/SqliteError.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using zb::ComPtr;
using zb::test::ChangedSampleDatabase;
using zb::test::FakeModule;
using zb::test::RecordingMessageBoxService;

class DatabaseLoadingTest : public ::testing::Test {
protected:
    // The database is connected before the core is created. If creation fails, the ASSERT ends the
    // test before its body runs, so the tests never call through a null core.
    void SetUp() override
    {
        zb::test::ConnectSampleDatabase();
        ASSERT_EQ(
            CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid()),
            S_OK);
    }

    // The tests never inspect the argument of UpdateDatabase; only the returned HRESULT matters.
    HRESULT Update()
    {
        Variant unused;
        return core->UpdateDatabase(unused);
    }

    // The HRESULT of GetDatabaseStatus is ignored. The tests expect 0 after a failed update and 1
    // after a successful one.
    int32_t Status()
    {
        Variant status;
        core->GetDatabaseStatus(status);
        return status.GetInt();
    }

    // Names come back in load order, so comparing them with kSampleTables checks both which tables
    // loaded and the order they loaded in.
    std::vector<std::string> TableNames() const
    {
        std::vector<std::string> names;
        for (const DataTable& table : g_dbData.dataTables)
            names.emplace_back(table.Name());
        return names;
    }

    ComPtr<IZentrobalt_Core> core;
    RecordingMessageBoxService boxes;
    // Declared after boxes, so the override refers to a recorder that is already constructed.
    // Members are destroyed in reverse order, so the override is destroyed before boxes.
    zb::MessageBoxServiceOverride useBoxes = zb::SetMessageBoxService(boxes);
};

using Names = std::vector<std::string>;
// The named tables of the unchanged sample database, in the order they load.
const Names kSampleTables = {"MoodyChart",
                             "CompressibilityCorrectionCoefficient",
                             "BasicBendLossCoefficent",
                             "ReynoldsNumberCorrection",
                             "OutletPipeLengthCorrection",
                             "BendCombination"};

TEST_F(DatabaseLoadingTest, AModuleThatCannotBeCreatedIsReportedAndBlocksSizing)
{
    struct Case {
        const char* classId;
        const char* text;
    };
    // One class id parses but names no class, so CoCreateInstance fails. The other does not parse,
    // so CLSIDFromString fails. Each message names the step that failed.
    const Case cases[] = {
        {"{00000000-0000-0000-0000-00000000ABCD}",
         "Failed to load module <Zentrobalt_Corvella>.\nError: "
         "CoCreateInstance({00000000-0000-0000-0000-00000000ABCD})"},
        {"not a class id", "Failed to load module <Zentrobalt_Corvella>.\nError: CLSIDFromString(not a class id)"},
    };
    for (const Case& c : cases) {
        // Cleared every round, so the size check counts only the boxes raised by this case.
        boxes.boxes.clear();
        ChangedSampleDatabase database(
            {std::string("UPDATE ZBT_CALCULATION_MODULES SET ClassId = '") + c.classId + "' WHERE ModuleId = 2"});
        EXPECT_EQ(Update(), E_FAIL) << c.classId;
        EXPECT_EQ(Status(), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "Zentrobalt-Core Error");
        EXPECT_EQ(boxes.boxes[0].flags, MB_OK | MB_ICONERROR);
        // Everything else is loaded; only the one module is missing.
        ASSERT_EQ(g_dbData.nModules(), 7);
        for (const CalculationModuleRecord& module : g_dbData.pModules)
            EXPECT_EQ(module.pModule == nullptr, module.ModuleId == 2) << module.ModuleName;
        EXPECT_EQ(TableNames(), kSampleTables);
        Variant unused;
        // While a module is missing, a calculation is refused with E_FAIL even though all data
        // loaded.
        EXPECT_EQ(core->CalculateRaw(unused), E_FAIL);
    }
}

// A broken named table makes Update return STG_E_INVALIDHEADER and keeps only the named tables
// before it. For example, renaming column 001 of the second table leaves only MoodyChart. The row
// tables that follow still load.
TEST_F(DatabaseLoadingTest, ABadNamedTableEndsTheNamedTablesOnly)
{
    struct Case {
        const char* what;
        std::vector<std::string> statements;
        bool wrongHeader;
        Names loaded;
    };
    const Case cases[] = {
        {"second column not 001",
         {"ALTER TABLE ZBT_DT_COMPRESSIBILITY_CORRECTION RENAME COLUMN [001] TO [000]"},
         true,
         {"MoodyChart"}},
        {"column numbers with a gap",
         {"ALTER TABLE ZBT_DT_BASIC_BEND_LOSS RENAME COLUMN [002] TO [003x]"},
         true,
         {"MoodyChart", "CompressibilityCorrectionCoefficient"}},
        // The list without its key, naming the first table once more (in
        // another case): loading it again and again would have no end.
        {"a table listed twice",
         {"ALTER TABLE ZBT_DATA_TABLES RENAME TO LISTED",
          "CREATE TABLE ZBT_DATA_TABLES (TableName TEXT, InternalName TEXT)",
          "INSERT INTO ZBT_DATA_TABLES SELECT TableName, InternalName FROM LISTED",
          "INSERT INTO ZBT_DATA_TABLES VALUES ('zbt_dt_moody_chart', 'Again'), ('LATE', 'Late')",
          "CREATE TABLE LATE (y DOUBLE, [001] DOUBLE)"},
         true,
         kSampleTables},
        {"missing table",
         {"INSERT INTO ZBT_DATA_TABLES (TableName, InternalName) VALUES ('NO_SUCH_TABLE', 'Missing')",
          "CREATE TABLE LATE (y DOUBLE, [001] DOUBLE)",
          "INSERT INTO ZBT_DATA_TABLES (TableName, InternalName) VALUES ('LATE', 'Late')"},
         false,
         kSampleTables},
    };
    for (const Case& c : cases) {
        ChangedSampleDatabase database(c.statements);
        const HRESULT hr = Update();
        // A table that is listed but absent fails with some other error code, distinct from both
        // the header error and E_FAIL.
        if (c.wrongHeader)
            EXPECT_EQ(hr, STG_E_INVALIDHEADER) << c.what;
        else
            EXPECT_TRUE(FAILED(hr) && hr != STG_E_INVALIDHEADER && hr != E_FAIL) << c.what << std::hex << hr;
        // The status stays 0 even though most of the data was loaded.
        EXPECT_EQ(Status(), 0) << c.what;
        EXPECT_EQ(TableNames(), c.loaded) << c.what;
        // The row tables after the named tables are still loaded.
        EXPECT_EQ(g_dbData.nLanguages(), 2) << c.what;
        EXPECT_GT(g_dbData.nTessaline(), 0) << c.what;
        // Bad tables are only signalled by the return code; unlike a missing module, they raise no
        // message box.
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// SMALL is stored sorted by y, so rows inserted as y = 20, 0, 10 come out as 0, 10, 20. The -4 in
// a value column is kept, so only a negative y ends a table.
TEST_F(DatabaseLoadingTest, NamedTablesAreReadByAscendingYUpToTheFirstNegativeRow)
{
    ChangedSampleDatabase database({
        "CREATE TABLE SMALL (y DOUBLE, [001] DOUBLE, [002] DOUBLE)",
        "INSERT INTO SMALL VALUES (20, 5, 6), (0, 1, 2), (10, 3, -4)",
        "CREATE TABLE NEGATIVE (y DOUBLE, [001] DOUBLE)",
        "INSERT INTO NEGATIVE VALUES (0, 1), (-1, -1), (10, 3)",
        "CREATE TABLE ONLYY (y DOUBLE)",
        "INSERT INTO ONLYY VALUES (0), (5)",
        "INSERT INTO ZBT_DATA_TABLES (TableName, InternalName) VALUES ('SMALL', 'Small'), "
        "('NEGATIVE', 'Negative'), ('ONLYY', 'OnlyY')",
    });
    ASSERT_EQ(Update(), S_OK);
    const DataTable* small = g_dbData.GetDataTable("Small");
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->RowCount(), 3);
    // The column count includes y: y plus 001 and 002 gives 3, while ONLYY has only y and gives 1.
    ASSERT_EQ(small->ColumnCount(), 3);
    const double expected[3][3] = {{0, 1, 2}, {10, 3, -4}, {20, 5, 6}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(small->Cell(r, c), expected[r][c]) << r << "," << c;

    const DataTable* negative = g_dbData.GetDataTable("Negative");
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->RowCount(), 0);  // the negative row sorts first
    const DataTable* onlyY = g_dbData.GetDataTable("OnlyY");
    ASSERT_NE(onlyY, nullptr);
    EXPECT_EQ(onlyY->ColumnCount(), 1);
    EXPECT_EQ(onlyY->RowCount(), 2);
}

// The fourth device by Sortorder gets id 0, so only the three devices before it load. A language
// with an empty id ends the language table, leaving at most one language depending on whether 'de'
// is read before 'en'.
TEST_F(DatabaseLoadingTest, ARowWithoutValidKeyEndsItsTable)
{
    ChangedSampleDatabase database({
        "UPDATE ZBT_DEVICE_DATA SET DeviceId = 0 WHERE DeviceId = "
        "(SELECT DeviceId FROM ZBT_DEVICE_DATA ORDER BY Sortorder LIMIT 1 OFFSET 3)",
        "UPDATE ZBT_LANGUAGES SET LanguageId = '' WHERE LanguageId = 'de'",
    });
    ASSERT_EQ(Update(), S_OK);
    EXPECT_EQ(g_dbData.nDevices(), 3);
    EXPECT_LE(g_dbData.nLanguages(), 1);
}

TEST_F(DatabaseLoadingTest, CellsThatDoNotConvertAreLoggedAndTheirRowsLeftOut)
{
    // Selects the device at a given position by Sortorder; each use appends its offset and a
    // closing parenthesis.
    const std::string nth = "(SELECT DeviceId FROM ZBT_DEVICE_DATA ORDER BY Sortorder LIMIT 1 OFFSET ";
    // The changes give a text Flow_max, a MeterType of 4294967296 (past the 32-bit range), a
    // Sortorder of 70000 (past the int16_t range that MakeDevice casts to), and a text cell in one
    // chart row.
    ChangedSampleDatabase database({
        "UPDATE ZBT_DEVICE_DATA SET Flow_max = 'lots' WHERE DeviceId = " + nth + "2)",
        "UPDATE ZBT_DEVICE_DATA SET MeterType = 4294967296 WHERE DeviceId = " + nth + "5)",
        "UPDATE ZBT_DEVICE_DATA SET Sortorder = 70000 WHERE DeviceId = " + nth + "7)",
        "UPDATE ZBT_DT_MOODY_CHART SET [002] = 'n/a' WHERE y = (SELECT y FROM ZBT_DT_MOODY_CHART ORDER BY y "
        "LIMIT 1 OFFSET 3)",
    });
    // Id of the device given the text Flow_max, so the log check can name exactly that row.
    const std::string firstBad =
        zb::test::QuerySampleDatabase("SELECT DeviceId FROM ZBT_DEVICE_DATA ORDER BY Sortorder LIMIT 1 OFFSET 2");
    const int32_t sampleDevices = std::stoi(zb::test::QuerySampleDatabase("SELECT count(*) FROM ZBT_DEVICE_DATA"));
    const int32_t sampleMoodyRows = std::stoi(zb::test::QuerySampleDatabase("SELECT count(*) FROM ZBT_DT_MOODY_CHART"));

    // Here the loader runs directly into a local DatabaseData, with a trace-level logger writing
    // to a temporary file. The log is closed before the file is read and searched.
    const auto logFile = zb::test::MakeTempDir("loader") / "core.log";
    TraceLog log((zb::test::MakeTempDir("exe") / "zentrobalt-core").string());
    ASSERT_TRUE(log.Open(logFile.c_str(), LEVEL_TRACE));
    TraceLogger logger = log.CreateLogger(nullptr, LEVEL_PARENT);
    DatabaseData data;
    EXPECT_EQ(zb::DatabaseLoader(g_deviceDatabase, data, logger).Load(), S_OK);
    log.Close();

    // Three devices and one chart row are left out, not computed with 0.
    EXPECT_EQ(data.nDevices(), sampleDevices - 3);
    for (const DeviceRecord& device : data.pDevices)
        EXPECT_GT(device.Flow_max, 0.0) << device.TALVEN;
    const DataTable* moody = data.GetDataTable("MoodyChart");
    ASSERT_NE(moody, nullptr);
    EXPECT_EQ(moody->RowCount(), sampleMoodyRows - 1);

    const std::string text = zb::test::ReadWholeFile(logFile);
    for (const std::string& line :
         {"ZBT_DEVICE_DATA.Flow_max of row " + firstBad + " does not convert",
          std::string("ZBT_DEVICE_DATA.MeterType of row "), std::string("ZBT_DEVICE_DATA.Sortorder of row "),
          std::string("ZBT_DT_MOODY_CHART.002 of row y=")})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The local data is owned by the test, so it is freed here.
    data.Free();
}

// The byte limit is exactly the size of the sample's device records. For example, N devices allow
// N * sizeof(DeviceRecord) bytes. The devices fit, loading stops at the next table with
// DB_E_ABORTLIMITREACHED, and every later table stays empty.
TEST_F(DatabaseLoadingTest, LoadingStopsAtItsByteLimitAndLeavesTheRestEmpty)
{
    const int32_t sampleDevices = std::stoi(zb::test::QuerySampleDatabase("SELECT count(*) FROM ZBT_DEVICE_DATA"));
    TraceLogger logger;
    DatabaseData data;
    const size_t devicesOnly = static_cast<size_t>(sampleDevices) * sizeof(DeviceRecord);
    EXPECT_EQ(zb::DatabaseLoader(g_deviceDatabase, data, logger, devicesOnly).Load(), zb::DB_E_ABORTLIMITREACHED);
    EXPECT_EQ(data.nDevices(), sampleDevices);
    EXPECT_EQ(data.nBends(), 0);
    EXPECT_TRUE(data.dataTables.empty());
    EXPECT_EQ(data.nLanguages(), 0);
    EXPECT_EQ(data.nTessaline(), 0);
    data.Free();
}

TEST_F(DatabaseLoadingTest, ACatalogueAThousandTimesTheShippedOneOpensAndLoads)
{
    const int32_t sampleDevices = std::stoi(zb::test::QuerySampleDatabase("SELECT count(*) FROM ZBT_DEVICE_DATA"));
    // Everything runs in one transaction. The temporary table holds one copy of the devices for
    // the rounds below to shift and insert.
    std::vector<std::string> statements = {"BEGIN", "CREATE TEMP TABLE copies AS SELECT * FROM ZBT_DEVICE_DATA"};
    // Each of the 999 rounds raises the copied ids by another 100000 and inserts them again, so N
    // sample devices become 1000 * N rows.
    for (int k = 1; k < 1000; ++k) {
        statements.emplace_back("UPDATE copies SET DeviceId = DeviceId + 100000");
        statements.emplace_back("INSERT INTO ZBT_DEVICE_DATA SELECT * FROM copies");
    }
    statements.emplace_back("COMMIT");
    ChangedSampleDatabase database(statements);
    ASSERT_EQ(Update(), S_OK);
    EXPECT_EQ(g_dbData.nDevices(), 1000 * sampleDevices);
    EXPECT_EQ(TableNames(), kSampleTables);
}

// The first module's pointer is swapped for a FakeModule whose destructor sets released. The
// second update must drop that reference so the fake is deleted, then load the same data and
// create a module in its place.
TEST_F(DatabaseLoadingTest, AnUpdateReplacesTheDataAndReleasesTheOldModules)
{
    ASSERT_EQ(Update(), S_OK);
    const int32_t devices = g_dbData.nDevices();
    bool released = false;
    auto* old = new FakeModule();
    old->destroyed = &released;
    // Attach takes over the single reference the fake starts with, so the global data becomes its
    // only owner.
    g_dbData.pModules[0].pModule.Attach(old);
    ASSERT_EQ(Update(), S_OK);
    EXPECT_TRUE(released);
    EXPECT_EQ(g_dbData.nDevices(), devices);
    EXPECT_EQ(TableNames(), kSampleTables);
    EXPECT_TRUE(g_dbData.pModules[0].pModule);
    EXPECT_EQ(Status(), 1);
}

}  // namespace
