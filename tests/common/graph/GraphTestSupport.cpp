/*
 * Builds inputs for the graph tests: a result table with flows in row 0 and one row per curve, the
 * sample device database connected once per process, and a temporary copy of it whose English
 * strings are rewritten through SQLite before a new connection opens it. A Qt application
 * environment is registered globally so text can be measured.
 */
#include "common/graph/GraphTestSupport.h"

#include "support/TestApplication.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zb::test {
namespace {

// The graph code measures text, which needs a Qt application; tests never
// need a display.
[[maybe_unused]] const auto* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment<QApplication>("test_graph"));

std::string Directory(const std::filesystem::path& path)
{
    return path.string() + "/";
}

}  // namespace

DataTable MakeResultTable(double from, double to, int columns, const std::vector<std::function<double(double)>>& curves)
{
    DataTable table;
    table.SetSize(columns, static_cast<int32_t>(curves.size()) + 1);
    for (int c = 0; c < columns; ++c) {
        // Equal steps across the columns, e.g. 0 to 1000 over 11 columns gives 0, 100, ..., 1000.
        const double flow = from + (to - from) * c / (columns - 1);
        table.Cell(0, c) = flow;
        for (size_t r = 0; r < curves.size(); ++r)
            table.Cell(static_cast<int32_t>(r) + 1, c) = curves[r](flow);
    }
    return table;
}

CDeviceDatabase& SampleDatabase()
{
    static CDeviceDatabase database;
    // The static initialiser runs Connect only on the first call; later calls re-check that first
    // result.
    static const bool connected = SUCCEEDED(database.Connect(Directory(BinDir())));
    EXPECT_TRUE(connected);
    return database;
}

std::unique_ptr<CDeviceDatabase> DatabaseWithTexts(const std::vector<std::pair<int, std::string>>& texts)
{
    const auto dir = MakeTempDir("db");
    std::filesystem::copy_file(BinDir() / "ZBTDB.mdb", dir / "ZBTDB.mdb");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dir / "ZBTDB.mdb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE ZBT_STRINGS SET StringValue = ?1 WHERE StringId = ?2 AND Language = 'en'", -1,
                       &update, nullptr);
    for (const auto& [id, text] : texts) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding outlives this loop
        // iteration's string.
        sqlite3_bind_text(update, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, id);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        // Reset lets the same prepared statement run again with the next id's bindings.
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
    auto database = std::make_unique<CDeviceDatabase>();
    EXPECT_TRUE(SUCCEEDED(database->Connect(Directory(dir))));
    return database;
}

}  // namespace zb::test
