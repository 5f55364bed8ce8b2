/*
 * Tests how CSubstanceDatabase finds and opens the units database, how it reads and caches the
 * newest revision, and the unit-label and unit-table helpers that run on its session. Open can
 * find the database through a registry Path value, a data link in the program directory, or a bare
 * Units.mdb there. The fixture deletes the Path value before and after each test, so no test's
 * value steers another's Open. ListUnitTable, ReadUnitById and ApplyUnitRow all work on the
 * session that Open leaves open.
 */
#include "UnitsFixture.h"

#include "physical/CSubstanceDatabase.h"
#include "physical/UnitTable.h"
#include "platform/oledb/SqliteError.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using zb::Registry;
using zb::RegistryHive;

// Key under the local-machine hive whose Path value the tests set or delete to steer where Open
// looks.
constexpr const char* kKey = "SOFTWARE\\TALVEN\\PLV32-Core";

class SubstanceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleted before building the database, so a Path value left by an earlier run cannot
        // redirect the fixture's Open.
        Registry::DeleteValue(RegistryHive::LocalMachine, kKey, "Path");
        m_folder = zb::test::MakeUnitsDatabase();
        ASSERT_EQ(m_database.Open(m_folder), S_OK);
    }
    void TearDown() override { Registry::DeleteValue(RegistryHive::LocalMachine, kKey, "Path"); }

    std::string m_folder;
    CSubstanceDatabase m_database;
};

TEST_F(SubstanceDatabaseTest, FindsTheDatabaseByRegistryPathDataLinkOrFile)
{
    // The revision row of this second database reads 'elsewhere', so the revision shows which file
    // the case opened.
    const std::string elsewhere = zb::test::MakeUnitsDatabase("UPDATE MDB_REVISIONS SET Revision = 'elsewhere';");
    // Folder names end in a separator because m_folder is joined directly to file names. bare
    // holds only a copy of Units.mdb, and empty holds nothing.
    const std::string bare = zb::test::MakeTempDir("bare").string() + "/";
    std::filesystem::copy_file(m_folder + "Units.mdb", bare + "Units.mdb");  // no data link beside it
    const std::string empty = zb::test::MakeTempDir("empty").string() + "/";
    const struct {
        const char* what;
        const char* registryPath;  // null: no value
        std::string programDirectory;
        bool opens;
        const char* revision;
    } cases[] = {
        {"data link in the program directory", nullptr, m_folder, true, "R-2021"},
        {"empty Path value", "", m_folder, true, "R-2021"},
        {"Path names another folder", elsewhere.c_str(), empty, true, "elsewhere"},
        {"Path without a data link falls back to the program directory", empty.c_str(), bare, true, "R-2021"},
        {"database file without data link", nullptr, bare, true, "R-2021"},
        {"nothing there", nullptr, empty, false, "?"},
    };
    // Expected search order: a Path naming a folder with a data link wins. An empty Path, or one
    // naming a folder without a data link, falls back to the program directory, where a data link
    // or a bare Units.mdb both open. With nothing found, Open fails and both handles stay closed.
    for (const auto& c : cases) {
        if (c.registryPath)
            Registry::SetString(RegistryHive::LocalMachine, kKey, "Path", c.registryPath);
        else
            Registry::DeleteValue(RegistryHive::LocalMachine, kKey, "Path");
        // A fresh object per case, so no open connection or cached revision carries over.
        CSubstanceDatabase database;
        const HRESULT hr = database.Open(c.programDirectory);
        EXPECT_EQ(SUCCEEDED(hr), c.opens) << c.what;
        EXPECT_EQ(database.GetSession().IsOpen(), c.opens) << c.what;
        EXPECT_EQ(database.GetDataSource().IsOpen(), c.opens) << c.what;
        // Checked even when Open fails: "?" is what GetRevision gives when no revision could be
        // read.
        EXPECT_EQ(database.GetRevision(), c.revision) << c.what;
    }
}

TEST_F(SubstanceDatabaseTest, RevisionIsTheNewestAndStaysCachedAfterClose)
{
    EXPECT_EQ(m_database.GetRevision(), "R-2021");
    // After Close the session is shut, so the second GetRevision must be served from the value
    // read while the database was open.
    m_database.Close();
    EXPECT_FALSE(m_database.GetSession().IsOpen());
    EXPECT_EQ(m_database.GetRevision(), "R-2021");

    const struct {
        const char* what;
        const char* script;
        const char* revision;
    } cases[] = {
        {"empty table: '?' every time", "DELETE FROM MDB_REVISIONS;", "?"},
        {"long texts are kept whole", "INSERT INTO MDB_REVISIONS VALUES ('2030.12-long-revision', '2030-01-01');",
         "2030.12-long-revision"},
        {"no table", "DROP TABLE MDB_REVISIONS;", "?"},
    };
    // Emptying or dropping the revision table gives "?" without recording a read failure. An added
    // later row is returned whole as the newest revision.
    for (const auto& c : cases) {
        CSubstanceDatabase database;
        ASSERT_EQ(database.Open(zb::test::MakeUnitsDatabase(c.script)), S_OK) << c.what;
        EXPECT_EQ(database.GetRevision(), c.revision) << c.what;
        // Asked twice so the repeated call is shown to give the same answer.
        EXPECT_EQ(database.GetRevision(), c.revision) << c.what;
        EXPECT_EQ(database.RevisionReadFailure(), S_OK) << c.what;
    }
}

TEST_F(SubstanceDatabaseTest, ARevisionTableWhoseRowsCannotBeReadMakesTheDatabaseUnreadable)
{
    CSubstanceDatabase database;
    // hex of a 50000-byte zeroblob is a 100000-character revision, which cannot be read. This is
    // recorded as DB_E_ABORTLIMITREACHED rather than treated like an absent table.
    ASSERT_EQ(database.Open(zb::test::MakeUnitsDatabase("UPDATE MDB_REVISIONS SET Revision = hex(zeroblob(50000));")),
              S_OK);
    EXPECT_EQ(database.GetRevision(), "?");
    EXPECT_EQ(database.RevisionReadFailure(), zb::DB_E_ABORTLIMITREACHED);
}

TEST(UnitLabelTest, SuperscriptsBecomePlainDigitsOnlyWhenAsked)
{
    const struct {
        const char* stored;
        const char* plain;
    } cases[] = {
        {"m³/h", "m3/h"},   {"kg/m³", "kg/m3"}, {"mm²/s", "mm2/s"}, {"°C", "°C"},
        {"µPa.s", "µPa.s"}, {"Ló", "Ló"},       {"m²³", "m23"},     {"", ""},
    };
    // One object is reused to show the flag switches both ways: with 0 the stored label is
    // returned, with 1 the RemoveSuperscripts form. Only ² and ³ become digits, in place ("m²³"
    // gives "m23"), while °, µ and ó stay.
    CSubstanceDatabase database;
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveSuperscripts(c.stored), c.plain) << c.stored;
        database.SetPlainUnitLabels(0);
        EXPECT_EQ(database.FormatUnitLabel(c.stored), c.stored);
        database.SetPlainUnitLabels(1);
        EXPECT_EQ(database.FormatUnitLabel(c.stored), c.plain);
    }
}

TEST_F(SubstanceDatabaseTest, ListingGivesTheOfferedRowsInOrder)
{
    std::vector<int32_t> ids;
    std::vector<std::string> labels;
    // Rows reach the callback in ID order, here IDs 1 to 3 with labels °C, K, °F.
    EXPECT_EQ(ListUnitTable<CFactorUTemperatureAccessor>(m_database.GetSession(),
                                                         [&](const CFactorUTemperatureAccessor& row) {
                                                             ids.push_back(row.ID);
                                                             labels.push_back(row.Dimension);
                                                         }),
              S_OK);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(labels, (std::vector<std::string>{"°C", "K", "°F"}));

    int flows = 0;
    EXPECT_EQ(ListUnitTable<CFactorUFlowRateAccessor>(m_database.GetSession(),
                                                      [&](const CFactorUFlowRateAccessor&) { ++flows; }),
              S_OK);
    EXPECT_EQ(flows, 0);  // an empty table is no error

    CSubstanceDatabase broken;
    // Without the pressure table, listing fails before the callback is ever called.
    ASSERT_EQ(broken.Open(zb::test::MakeUnitsDatabase("DROP TABLE Key_MDB_Factor_UPressure;")), S_OK);
    int pressures = 0;
    EXPECT_TRUE(FAILED(ListUnitTable<CFactorUPressureAccessor>(broken.GetSession(),
                                                               [&](const CFactorUPressureAccessor&) { ++pressures; })));
    EXPECT_EQ(pressures, 0);
    EXPECT_STREQ(UnitTableWord<CFactorUPressureAccessor>(), "Pressure");
}

TEST_F(SubstanceDatabaseTest, RereadByIdFillsTheConversionOfAProcessValue)
{
    auto& session = m_database.GetSession();
    CFactorUTemperatureAccessor temperature;
    ASSERT_TRUE(ReadUnitById(session, 3, temperature));
    UnitValue value;
    ApplyUnitRow(temperature, m_database, value);
    EXPECT_EQ(value.unitindex, 3);
    EXPECT_EQ(value.conversionoffset, 2297.0 / 9.0);  // a fractional offset stays exact
    EXPECT_EQ(value.conversionfactor, 5.0 / 9.0);
    EXPECT_EQ(value.unitname, "°F");
    value.value = 212.0;
    // The expected 373 is value × factor + offset: 212 × 5/9 + 2297/9 = 3357/9 = 373.
    EXPECT_DOUBLE_EQ(UnitValue::ToNormValue(value, nullptr), 373.0);

    EXPECT_FALSE(ReadUnitById(session, 9, temperature)) << "not offered";
    // A failed read leaves ID at 0 even though row 9 exists but is not offered.
    EXPECT_EQ(temperature.ID, 0);
    EXPECT_FALSE(ReadUnitById(session, 42, temperature)) << "not in the table";

    CFactorUViscosityAccessor viscosity;
    ASSERT_TRUE(ReadUnitById(session, 5, viscosity));
    // Plain labels are switched on before ApplyUnitRow because the unit name passes through the
    // database's label formatting. They stay on for the density row below, hence "kg/m3".
    m_database.SetPlainUnitLabels(1);
    UnitValue kinematic;
    ApplyUnitRow(viscosity, m_database, kinematic);
    EXPECT_EQ(kinematic.conversionflags, 1);
    EXPECT_EQ(kinematic.unitname, "cSt");

    CFactorUDensityAccessor density;
    ASSERT_TRUE(ReadUnitById(session, 29, density));
    UnitValue perCubicMetre;
    ApplyUnitRow(density, m_database, perCubicMetre);
    EXPECT_EQ(perCubicMetre.unitname, "kg/m3");
    EXPECT_EQ(perCubicMetre.conversionflags, 0);
    EXPECT_STREQ(density.Aggregate, "LG");
}

}  // namespace
