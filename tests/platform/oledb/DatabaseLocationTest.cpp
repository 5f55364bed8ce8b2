#include "platform/oledb/DatabaseLocation.h"

#include <gtest/gtest.h>

#include "platform/oledb/DataLink.h"

namespace zb {
namespace {

TEST(DatabaseLocationTest, FallbackStringNamesTheProgramDirectoryFile)
{
    const DatabaseLocation location{"/opt/a;b/", "SOFTWARE\\X", "X.udl", "X.mdb", "pa;ss\"word"};
    const std::string text = FallbackInitializationString(location, "Read");
    EXPECT_EQ(text.find("Provider=Microsoft.Jet.OLEDB.4.0;"), 0u);
    const auto parsed = ParseInitializationString(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dataSource, "/opt/a;b/X.mdb");  // quoted, so the ';' stays in the path
    EXPECT_EQ(parsed->mode, "Read");
    EXPECT_EQ(ParseInitializationString(FallbackInitializationString(location, "Read|Share Deny Read|Share Deny Write"))
                  ->mode,
              "Read|Share Deny Read|Share Deny Write");
}

}  // namespace
}  // namespace zb
