#include "core/server/ListInput.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::string>;

TEST(ListInputTest, SplitsTrimmedTextAtSemicolons)
{
    struct Case {
        const char* text;
        List expected;
    };
    const Case cases[] = {
        {"A;B;", {"A", "B"}},  // the empty rest is dropped
        {";A", {"", "A"}},  // an empty first entry is kept
        {"  A ; B  ", {"A ", " B"}},  // only the whole text is trimmed
        {"A;;B", {"A", "", "B"}},    {"*", {"*"}}, {"", {}}, {"   ", {}},
    };
    for (const Case& c : cases) {
        List list;
        zb::AppendListInput(list, c.text);
        EXPECT_EQ(list, c.expected) << '"' << c.text << '"';
    }
}

TEST(ListInputTest, AppendsToWhatTheListHolds)
{
    List list;
    zb::AppendListInput(list, "A;B");
    zb::AppendListInput(list, "A;B");
    EXPECT_EQ(list, (List{"A", "B", "A", "B"}));
}

}  // namespace
