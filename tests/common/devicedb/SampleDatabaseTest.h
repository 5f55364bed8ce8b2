#pragma once
// Fixture of the tests over the sample device database that the build writes
// into the program folder (target zb_device_database).
#include "common/devicedb/SqliteReader.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zb::test {

class SampleDatabaseTest : public ::testing::Test {
protected:
    static std::filesystem::path DatabasePath() { return BinDir() / "ZBTDB.mdb"; }

    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(DatabasePath()))
            << DatabasePath() << " is missing: build the target zb_device_database";
        m_db.emplace(DatabasePath());
    }

    SqlResult Query(const std::string& sql) const { return m_db->Query(sql); }

    // The single number a query such as SELECT count(*) answers.
    double Scalar(const std::string& sql) const
    {
        const SqlResult result = Query(sql);
        return result.rows.empty() ? 0.0 : result.Number(0, result.columns.at(0));
    }

private:
    std::optional<SqliteReader> m_db;
};

// Each meter family's module, the table of its family rows and the key that a
// device's ExtraDataId refers to (the low-flow family's rows are its bends;
// the straight-tube family has none).
struct FamilyTable {
    const char* moduleName;
    const char* table;
    const char* key;
};

inline constexpr FamilyTable kFamilyTables[] = {
    {"Zentrobalt_SplitTube", "ZBT_DATA_SPLITTUBE", "SplitTubeId"},
    {"Zentrobalt_Corvella", "ZBT_DATA_CORVELLA", "DataId"},
    {"Zentrobalt_DualBentTube", "ZBT_DATA_DUALBENT", "DualBentId"},
    {"Zentrobalt_LowFlow", "ZBT_BEND_DATA", "BendId"},
    {"Zentrobalt_Tessaline", "ZBT_DATA_TESSALINE", "DataId"},
    {"Zentrobalt_Nimbrel", "ZBT_DATA_NIMBREL", "DataId"},
    {"Zentrobalt_StraightTube", nullptr, nullptr},
};

}  // namespace zb::test
