#include "core/server/PatternMatch.h"
#include "core/server/DeviceFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(PatternMatchTest, ComparesTheCommonLengthWithWildcardsOnEitherSide)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"ZBS", "ZBS025", true},  // a beginning of the text
        {"DN25", "DN2", true},  // the text is a beginning of the pattern
        {"", "anything", true},  // an empty pattern
        {"*", "ZBS025", true},    {"Z*X", "ZBS025", true},  {"Z?S", "ZBS025", true},
        {"ZBT", "ZBS025", false}, {"zbs", "ZBS025", false},  // case-sensitive
        {"ZBX", "ZB?", true},  // a wildcard in the text
        {"ZQ", "Z*", true},       {"DN25", "DN50", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::MatchesPattern(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(GetMaterialIdTest, MatchesInTheRequestedLanguageOnly)
{
    const std::vector<MaterialRecord> materials = {
        {1, "en", "Stainless steel 316L"},
        {1, "de", "Edelstahl 316L"},
        {2, "en", "Hastelloy C-22"},
        {3, "en", "Stainless steel 904L"},
    };
    struct Case {
        const char* name;
        const char* language;
        bool exact;
        int32_t id;
    };
    const Case cases[] = {
        {"Stainless steel 316L", "en", true, 1},
        {"stainless steel 316l", "en", true, 0},  // exact compares case too
        {"stainless steel 316l", "en", false, 1},  // lower-cased pattern comparison
        {"Stainless", "en", false, 1},  // a beginning stands for the first match only
        {"Stainless steel 9", "en", false, 3},
        {"Edelstahl 316L", "en", false, 0},  // not an English name
        {"Edelstahl 316L", "de", false, 1},
        {"Titanium", "en", false, 0},
        {"hast?lloy", "en", false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMaterialId(materials, c.name, c.language, c.exact), c.id) << c.name << " " << c.language;
}

}  // namespace
