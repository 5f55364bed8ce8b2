#include "core/server/DeviceFilter.h"
#include "core/server/PatternMatch.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class PatternMatchTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternMatchTest, ComparesTheCommonLengthWithWildcardsOnEitherSide)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(zb::MatchesPattern(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatchTest,
    ::testing::Values(PatternCase{"ZBS", "ZBS025", true},       // beginning of the text
                      PatternCase{"DN25", "DN2", true},         // text is a beginning of the pattern
                      PatternCase{"", "anything", true},        // empty pattern
                      PatternCase{"*", "ZBS025", true}, PatternCase{"Z*X", "ZBS025", true},
                      PatternCase{"Z?S", "ZBS025", true}, PatternCase{"ZBT", "ZBS025", false},
                      PatternCase{"zbs", "ZBS025", false},      // case-sensitive
                      PatternCase{"ZBX", "ZB?", true},          // wildcard in the text
                      PatternCase{"ZQ", "Z*", true}, PatternCase{"DN25", "DN50", false}));

TEST(GetMaterialIdTest, MatchesInTheRequestedLanguageOnly)
{
    const std::vector<MaterialRecord> materials = {
        {1, "en", "Stainless steel 316L"}, {1, "de", "Edelstahl 316L"},
        {2, "en", "Hastelloy C-22"},       {3, "en", "Stainless steel 904L"},
    };
    struct Case {
        const char* name;
        const char* language;
        bool exact;
        int32_t id;
    };
    const Case cases[] = {
        {"Stainless steel 316L", "en", true, 1},
        {"stainless steel 316l", "en", true, 0},   // exact compares case too
        {"stainless steel 316l", "en", false, 1},  // lower-cased pattern comparison
        {"Stainless", "en", false, 1},             // a beginning stands for the first match only
        {"Stainless steel 9", "en", false, 3},
        {"Edelstahl 316L", "en", false, 0},        // not an English name
        {"Edelstahl 316L", "de", false, 1},
        {"Titanium", "en", false, 0},
        {"hast?lloy", "en", false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMaterialId(materials, c.name, c.language, c.exact), c.id) << c.name << " " << c.language;
}

}  // namespace
