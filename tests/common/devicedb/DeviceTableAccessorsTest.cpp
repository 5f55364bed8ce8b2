/*
 * Checks the record accessors of CDeviceDatabase in two settings: a small database that the
 * fixture writes and connects in SetUp, and the sample database built beside the program. Each
 * accessor is a command. MoveFirst or MoveNext fills its named fields with one row and answers
 * S_OK, or DB_S_ENDOFROWSET once the rows run out. The tests read those fields straight after each
 * move. The sample test first collects key sets from the list and family accessors, then checks
 * every device row against them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "common/devicedb/CDeviceDatabase.h"
#include "common/devicedb/DeviceDatabaseFixture.h"
#include "support/TestEnvironment.h"

namespace {

class DeviceTableAccessorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto folder = zb::test::MakeTempDir("accessors");
        zb::test::WriteDeviceDatabase(folder / "ZBTDB.mdb");
        // The folder is passed with a trailing slash, not the file path; a fatal failure here
        // keeps gtest from running the test body.
        ASSERT_EQ(m_database.Connect(folder.string() + "/"), S_OK);
    }

    // Owns the connection and every accessor the tests walk; each test gets a new fixture object,
    // and the tests rely on a fresh accessor's first MoveNext landing on the first row.
    CDeviceDatabase m_database;
};

TEST_F(DeviceTableAccessorsTest, DevicesComeInSortOrderWithTheirSizesCut)
{
    // A reference, not a copy: the moves act on the database's own accessor.
    auto& devices = m_database.m_deviceData;
    // MoveFirst fills every field of the first row; the device order follows Sortorder, not
    // DeviceId.
    ASSERT_EQ(devices.MoveFirst(), S_OK);
    EXPECT_EQ(devices.DeviceId, 1);  // Sortorder 10 before 20
    // PipeSize keeps at most five characters, so longer sizes come back cut, as the second row
    // shows.
    EXPECT_STREQ(devices.PipeSize, "DN25");
    ASSERT_EQ(devices.MoveNext(), S_OK);
    EXPECT_EQ(devices.DeviceId, 2);
    EXPECT_EQ(devices.MeterType, 1);
    EXPECT_EQ(devices.Sortorder, 20);
    EXPECT_STREQ(devices.TALVEN, "TCM 150");
    EXPECT_STREQ(devices.Harbinova, "HB 150");
    EXPECT_STREQ(devices.Quillamonte, "n.a.");
    EXPECT_EQ(devices.MaterialId, 1);
    EXPECT_STREQ(devices.PipeSize, "DN150");  // DN150A read as its first five characters
    // Exact comparison of doubles works here because values such as 300.0 or -50.0 are exactly
    // representable.
    EXPECT_EQ(devices.FlowPipeLength, 300.0);
    EXPECT_EQ(devices.FlowPipeDiameter, 40.0);
    EXPECT_EQ(devices.Temp_min, -50.0);
    EXPECT_EQ(devices.Flow_max, 100000.0);
    EXPECT_EQ(devices.Density_max, 2.0);
    EXPECT_EQ(devices.ExtraDataId, 1);
    EXPECT_EQ(devices.ModuleId, 1);

    // Moving past the last of the two rows answers DB_S_ENDOFROWSET rather than an error, and the
    // fields are reset: numbers to 0, texts to empty strings.
    EXPECT_EQ(devices.MoveNext(), DB_S_ENDOFROWSET);
    EXPECT_EQ(devices.DeviceId, 0);
    EXPECT_STREQ(devices.TALVEN, "");
    EXPECT_STREQ(devices.PipeSize, "");
    EXPECT_EQ(devices.Flow_max, 0.0);
    // The core walks each table twice: the second walk sees the same rows.
    ASSERT_EQ(devices.MoveFirst(), S_OK);
    EXPECT_EQ(devices.DeviceId, 1);
}

TEST_F(DeviceTableAccessorsTest, FamilyTablesComeInKeyOrder)
{
    auto& bends = m_database.m_bendData;
    // No MoveFirst: the first MoveNext on an accessor that has not moved yet lands on its first
    // row.
    ASSERT_EQ(bends.MoveNext(), S_OK);
    EXPECT_EQ(bends.BendNo, 1);
    // Bend rows are ordered by BendId and then BendNo, so bend 1 of the first set comes before
    // bend 2.
    EXPECT_EQ(bends.DeflectionAngle, 90.0);
    EXPECT_EQ(bends.OutletLength, 10.0);
    ASSERT_EQ(bends.MoveNext(), S_OK);
    EXPECT_EQ(bends.BendNo, 2);

    auto& dualBent = m_database.m_dataDualBent;
    ASSERT_EQ(dualBent.MoveNext(), S_OK);
    // MultiplyKWater is a yes/no column, read back as -1 for yes and 0 for no, not 1 and 0.
    EXPECT_EQ(dualBent.DualBentId, 1);
    EXPECT_EQ(dualBent.MultiplyKWater, -1);  // yes
    EXPECT_EQ(dualBent.FactorC, 0.6);
    ASSERT_EQ(dualBent.MoveNext(), S_OK);
    EXPECT_EQ(dualBent.MultiplyKWater, 0);  // no

    ASSERT_EQ(m_database.m_dataSplitTube.MoveNext(), S_OK);
    EXPECT_EQ(m_database.m_dataSplitTube.SplitterKs, 0.8);

    auto& corvella = m_database.m_dataCorvella;
    ASSERT_EQ(corvella.MoveNext(), S_OK);
    EXPECT_EQ(corvella.NumTubes, 2);
    EXPECT_EQ(corvella.ZeroStability, 0.01);

    auto& nimbrel = m_database.m_dataNimbrel;
    ASSERT_EQ(nimbrel.MoveNext(), S_OK);
    EXPECT_EQ(nimbrel.IOPipeDiameter, 1.0);
    EXPECT_EQ(nimbrel.MainBendLossCoef, 12.0);

    auto& tessaline = m_database.m_dataTessaline;
    ASSERT_EQ(tessaline.MoveNext(), S_OK);
    EXPECT_EQ(tessaline.InletLength, 1.0);
    EXPECT_EQ(tessaline.Qf_b, 9.0);
    EXPECT_EQ(tessaline.d, 13.0);
}

TEST_F(DeviceTableAccessorsTest, ListsComeInTableOrderWithTheirTexts)
{
    auto& modules = m_database.m_calculationModules;
    ASSERT_EQ(modules.MoveNext(), S_OK);
    EXPECT_EQ(modules.ModuleId, 3);  // no ORDER BY: the table's own order
    EXPECT_STREQ(modules.ClassId, "{D8733753-7EA2-4291-93AC-3017134ACF51}");
    EXPECT_STREQ(modules.ModuleName, "Zentrobalt_DualBentTube");

    auto& materials = m_database.m_materials;
    ASSERT_EQ(materials.MoveNext(), S_OK);
    EXPECT_EQ(materials.MaterialId, 7);
    EXPECT_STREQ(materials.Language, "en");  // from the first column of the command
    EXPECT_STREQ(materials.MaterialName, "Stainless steel");

    auto& tables = m_database.m_dataTables;
    ASSERT_EQ(tables.MoveNext(), S_OK);
    EXPECT_STREQ(tables.TableName, "TBL_MOODY");
    EXPECT_STREQ(tables.InternalName, "MoodyChart");

    auto& strings = m_database.m_strings;
    // Skips rows until StringId 4; if the walk ends first, the cleared record leaves StringId at 0
    // and the ASSERT below fails.
    while (strings.MoveNext() == S_OK && strings.StringId != 4) {
    }
    ASSERT_EQ(strings.StringId, 4);
    // StringValue keeps only the first 50 characters of the longer text the fixture stored, so the
    // expected value is that prefix.
    EXPECT_EQ(std::string(strings.StringValue), zb::test::kLongString.substr(0, 50));

    auto& languages = m_database.m_languages;
    ASSERT_EQ(languages.MoveNext(), S_OK);
    EXPECT_STREQ(languages.LanguageId, "en");
    EXPECT_STREQ(languages.LanguageName, "English");

    auto& types = m_database.m_meterTypes;
    ASSERT_EQ(types.MoveNext(), S_OK);
    EXPECT_EQ(types.Id, 1);  // Sortorder 1 first
    EXPECT_STREQ(types.Quillamonte, "QM Process");
    EXPECT_EQ(types.Sortorder, 1);
}

// Moves a command past its last row and checks that the record is cleared.
template <class Command, class Key> void ExpectClearedAtTheEnd(Command& command, Key key, const char* table)
{
    // Labels any failure below with the table name, since the test below runs this helper for many
    // commands.
    SCOPED_TRACE(table);
    // MoveFirst comes first, so the drain starts from a known row whatever earlier moves did.
    ASSERT_EQ(command.MoveFirst(), S_OK);
    HRESULT hr = S_OK;
    while ((hr = command.MoveNext()) == S_OK) {
    }
    EXPECT_EQ(hr, DB_S_ENDOFROWSET);
    // The predicate checks fields that the fixture's rows fill, so true means the record was
    // cleared rather than left holding the last row.
    EXPECT_TRUE(key(command));
    EXPECT_EQ(command.MoveNext(), DB_S_ENDOFROWSET);  // and stays at the end
    EXPECT_TRUE(key(command));
}

TEST_F(DeviceTableAccessorsTest, EveryRecordIsClearedPastTheLastRow)
{
    auto& db = m_database;
    ExpectClearedAtTheEnd(
        db.m_deviceData, [](auto& r) { return r.DeviceId == 0 && r.Harbinova[0] == 0; }, "devices");
    ExpectClearedAtTheEnd(
        db.m_bendData, [](auto& r) { return r.BendId == 0 && r.Radius == 0; }, "bends");
    ExpectClearedAtTheEnd(
        db.m_dataDualBent, [](auto& r) { return r.DualBentId == 0 && r.MultiplyKWater == 0; }, "dual bent");
    ExpectClearedAtTheEnd(
        db.m_dataSplitTube, [](auto& r) { return r.SplitTubeId == 0 && r.SplitterKs == 0; }, "split tube");
    ExpectClearedAtTheEnd(
        db.m_calculationModules, [](auto& r) { return r.ModuleId == 0 && r.ClassId[0] == 0; }, "modules");
    ExpectClearedAtTheEnd(
        db.m_materials, [](auto& r) { return r.MaterialId == 0 && r.Language[0] == 0; }, "materials");
    ExpectClearedAtTheEnd(
        db.m_dataTables, [](auto& r) { return r.TableName[0] == 0 && r.InternalName[0] == 0; }, "data tables");
    ExpectClearedAtTheEnd(
        db.m_strings, [](auto& r) { return r.StringId == 0 && r.StringValue[0] == 0; }, "strings");
    ExpectClearedAtTheEnd(
        db.m_languages, [](auto& r) { return r.LanguageId[0] == 0; }, "languages");
    ExpectClearedAtTheEnd(
        db.m_dataCorvella, [](auto& r) { return r.DataId == 0 && r.NumTubes == 0; }, "corvella");
    ExpectClearedAtTheEnd(
        db.m_dataNimbrel, [](auto& r) { return r.DataId == 0 && r.MainBendLossCoef == 0; }, "nimbrel");
    ExpectClearedAtTheEnd(
        db.m_dataTessaline, [](auto& r) { return r.DataId == 0 && r.d == 0; }, "tessaline");
    ExpectClearedAtTheEnd(
        db.m_meterTypes, [](auto& r) { return r.Id == 0 && r.TALVEN[0] == 0; }, "meter types");
}

// Walks every accessor of the sample database built with the program and
// checks that the rows refer to each other as the calculation expects.
TEST(SampleDatabaseAccessorsTest, EveryAccessorWalksAndEveryReferenceResolves)
{
    // The sample database exists only after the build has written it, so its absence skips the
    // test rather than failing it.
    const auto binDir = zb::test::BinDir();
    if (!std::filesystem::exists(binDir / "ZBTDB.mdb"))
        GTEST_SKIP() << "the sample device database has not been built";
    // The test program runs from the program folder, so the plain Connect finds it.
    CDeviceDatabase database;
    ASSERT_EQ(database.Connect(), S_OK);
    // The path must match the file in the program folder, which shows the plain Connect chose that
    // folder.
    EXPECT_EQ(database.m_dataSource.DatabaseFile(), binDir / "ZBTDB.mdb");
    EXPECT_STRNE(database.m_version, "?");

    // Key sets of the list and family tables, each filled by walking its accessor once, for the
    // reference checks on the device rows further down.
    std::set<int32_t> meterTypes, materials, splitTube, dualBent, corvella, nimbrel, tessaline;
    std::map<int32_t, std::string> modules;
    std::map<int32_t, std::set<int32_t>> bends;
    std::set<std::string> languages;
    for (auto& r = database.m_meterTypes; r.MoveNext() == S_OK;)
        meterTypes.insert(r.Id);
    for (auto& r = database.m_materials; r.MoveNext() == S_OK;)
        materials.insert(r.MaterialId);
    for (auto& r = database.m_calculationModules; r.MoveNext() == S_OK;)
        modules[r.ModuleId] = r.ModuleName;
    for (auto& r = database.m_dataSplitTube; r.MoveNext() == S_OK;)
        splitTube.insert(r.SplitTubeId);
    for (auto& r = database.m_dataDualBent; r.MoveNext() == S_OK;)
        dualBent.insert(r.DualBentId);
    for (auto& r = database.m_dataCorvella; r.MoveNext() == S_OK;)
        corvella.insert(r.DataId);
    for (auto& r = database.m_dataNimbrel; r.MoveNext() == S_OK;)
        nimbrel.insert(r.DataId);
    for (auto& r = database.m_dataTessaline; r.MoveNext() == S_OK;)
        tessaline.insert(r.DataId);
    // BendId and BendNo together must be unique: insert answers false for a pair already seen, and
    // the message names it.
    for (auto& r = database.m_bendData; r.MoveNext() == S_OK;)
        EXPECT_TRUE(bends[r.BendId].insert(r.BendNo).second) << "bend " << r.BendId << "/" << r.BendNo;
    // Languages are walked before strings, because each string's Language is looked up in this
    // set.
    for (auto& r = database.m_languages; r.MoveNext() == S_OK;)
        languages.insert(r.LanguageId);
    for (auto& r = database.m_strings; r.MoveNext() == S_OK;) {
        EXPECT_GT(r.StringId, 0);
        EXPECT_TRUE(languages.count(r.Language)) << r.StringId << " " << r.Language;
    }
    size_t dataTables = 0;
    // Each row names one table; the counter rises once per row even when that row's checks fail.
    for (auto& r = database.m_dataTables; r.MoveNext() == S_OK; ++dataTables) {
        zb::Command<zb::DynamicAccessor> table;
        // The double quotes make the name an SQL identifier; the query is the form LookupTable
        // reads, ordered by y.
        EXPECT_EQ(table.Open(database.GetSession(), "SELECT * FROM \"" + std::string(r.TableName) + "\" ORDER BY y"),
                  S_OK)
            << r.TableName;
        EXPECT_EQ(table.GetColumnName(1), "y");
    }
    // At least six lookup tables must be listed; the count comes from the rows walked, not from
    // successful opens.
    EXPECT_GE(dataTables, 6u);

    // The bends of a low-flow device are numbered 1..n, n >= 2.
    auto bendsComplete = [&](int32_t id) {
        const auto found = bends.find(id);
        // A missing bend set, or one holding fewer than two numbers, fails at once.
        if (found == bends.end() || found->second.size() < 2)
            return false;
        // A set is sorted and distinct, so a first number of 1 and a last number equal to the
        // count means exactly 1..n. {1,2,3} passes, {1,3} fails because 3 differs from the count
        // 2, and {2,3} fails on its first number.
        return *found->second.begin() == 1 && *found->second.rbegin() == static_cast<int32_t>(found->second.size());
    };
    // Maps each module name to the check its device's ExtraDataId must pass; a module missing from
    // this map fails the device at the ASSERT below.
    const std::map<std::string, std::function<bool(int32_t)>> familyRow = {
        {"Zentrobalt_SplitTube", [&](int32_t id) { return splitTube.count(id) > 0; }},
        {"Zentrobalt_Corvella", [&](int32_t id) { return corvella.count(id) > 0; }},
        {"Zentrobalt_DualBentTube", [&](int32_t id) { return dualBent.count(id) > 0; }},
        {"Zentrobalt_LowFlow", bendsComplete},
        {"Zentrobalt_StraightTube", [](int32_t) { return true; }},  // no family row
        {"Zentrobalt_Tessaline", [&](int32_t id) { return tessaline.count(id) > 0; }},
        {"Zentrobalt_Nimbrel", [&](int32_t id) { return nimbrel.count(id) > 0; }},
    };
    size_t devices = 0;
    for (auto& d = database.m_deviceData; d.MoveNext() == S_OK; ++devices) {
        SCOPED_TRACE("device " + std::to_string(d.DeviceId));
        EXPECT_GT(d.DeviceId, 0);
        EXPECT_TRUE(meterTypes.count(d.MeterType));
        EXPECT_TRUE(materials.count(d.MaterialId));
        // This is an ASSERT, not an EXPECT: a device with an unknown module ends the test, because
        // the lookups below need its module name.
        ASSERT_TRUE(modules.count(d.ModuleId));
        const auto family = familyRow.find(modules[d.ModuleId]);
        ASSERT_NE(family, familyRow.end()) << modules[d.ModuleId];
        // The check comes from the family map: a set lookup for most families, the bend numbering
        // for low-flow devices, and always true for the straight-tube family.
        EXPECT_TRUE(family->second(d.ExtraDataId)) << modules[d.ModuleId] << " row " << d.ExtraDataId;
    }
    // With no device rows every loop above would pass, so at least one device is required.
    EXPECT_GT(devices, 0u);
}

}  // namespace
