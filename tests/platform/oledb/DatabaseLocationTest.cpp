/*
 * Tests FallbackInitializationString, which builds an initialization string from a
 * DatabaseLocation and a mode. Each result is parsed back with ParseInitializationString to check
 * the data source path and the mode. The second test shows which folder the database path is taken
 * from, depending on where a data link file exists.
 */
#include "platform/oledb/DatabaseLocation.h"

#include <gtest/gtest.h>

#include "platform/oledb/DataLink.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>

namespace zb {
namespace {

TEST(DatabaseLocationTest, FallbackStringNamesTheProgramDirectoryFile)
{
    // Both the directory and the last field hold ';' or '"', so the built string must quote them
    // to parse back whole.
    const DatabaseLocation location{"/opt/a;b/", "SOFTWARE\\X", "X.udl", "X.mdb", "pa;ss\"word"};
    const std::string text = FallbackInitializationString(location, "Read");
    // The provider key must come first in the string.
    EXPECT_EQ(text.find("Provider=Microsoft.Jet.OLEDB.4.0;"), 0u);
    const auto parsed = ParseInitializationString(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dataSource, "/opt/a;b/X.mdb");  // quoted, so the ';' stays in the path
    EXPECT_EQ(parsed->mode, "Read");
    EXPECT_EQ(ParseInitializationString(FallbackInitializationString(location, "Read|Share Deny Read|Share Deny Write"))
                  ->mode,
              "Read|Share Deny Read|Share Deny Write");
}

TEST(DatabaseLocationTest, AnInstalledProgramFindsItsDatabaseInTheSharedDataFolder)
{
    const std::filesystem::path prefix = test::MakeTempDir("prefix");
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/zentrobalt");
    // The program directory is prefix/bin. The folder under prefix/share is where a shared data
    // link is looked for.
    const DatabaseLocation location{(prefix / "bin/").string(), "SOFTWARE\\X", "X.udl", "X.mdb", ""};
    // Without a data link anywhere the program directory is the data folder.
    EXPECT_EQ(ParseInitializationString(FallbackInitializationString(location, "Read"))->dataSource,
              (prefix / "bin/X.mdb").string());
    // A link file in the shared folder, even one holding only its header, moves the database path
    // there.
    std::ofstream(prefix / "share/zentrobalt/X.udl") << "[oledb]\n";
    EXPECT_EQ(ParseInitializationString(FallbackInitializationString(location, "Read"))->dataSource,
              (prefix / "share/zentrobalt/X.mdb").string());
    // A link in the program directory takes precedence over the shared one.
    std::ofstream(prefix / "bin/X.udl") << "[oledb]\n";
    EXPECT_EQ(ParseInitializationString(FallbackInitializationString(location, "Read"))->dataSource,
              (prefix / "bin/X.mdb").string());
}

}  // namespace
}  // namespace zb
