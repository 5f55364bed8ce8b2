/*
 * Checks both conversions between TraceLevel values and their lowercase names, including the
 * fallback to "none" for anything that is not a known value or an exact name.
 */
#include "common/logging/TraceLog.h"

#include <gtest/gtest.h>

namespace {

TEST(TraceLevelTest, LevelNamesOfEveryValue)
{
    const struct {
        TraceLevel level;
        const char* name;
    } cases[] = {
        {LEVEL_TRACE, "trace"},
        {LEVEL_DEBUG, "debug"},
        {LEVEL_INFO, "info"},
        {LEVEL_WARN, "warn"},
        {LEVEL_ERROR, "error"},
        {LEVEL_CRITICAL, "critical"},
        {LEVEL_PARENT, "parent"},
        {LEVEL_NONE, "none"},
        {35, "none"},
        {-1, "none"},
        {1, "none"},
        {9999997, "none"},
    };
    // Integers that are not named levels, such as 35, -1 or 1, map to "none" like LEVEL_NONE
    // itself.
    for (const auto& c : cases)
        EXPECT_STREQ(TraceLog::LevelName(c.level), c.name) << c.level;
}

TEST(TraceLevelTest, LevelFromNameIsExactAndCaseSensitive)
{
    const struct {
        const char* name;
        TraceLevel level;
    } cases[] = {
        {"trace", LEVEL_TRACE}, {"debug", LEVEL_DEBUG},       {"info", LEVEL_INFO},     {"warn", LEVEL_WARN},
        {"error", LEVEL_ERROR}, {"critical", LEVEL_CRITICAL}, {"parent", LEVEL_PARENT}, {"none", LEVEL_NONE},
        {"Info", LEVEL_NONE},   {"INFO", LEVEL_NONE},         {"info ", LEVEL_NONE},    {"20", LEVEL_NONE},
        {"", LEVEL_NONE},       {"warning", LEVEL_NONE},      {"inf", LEVEL_NONE},
    };
    // Matching is exact: other case, a trailing space, a prefix, a number or the empty string all
    // give LEVEL_NONE.
    for (const auto& c : cases)
        EXPECT_EQ(TraceLog::LevelFromName(c.name), c.level) << '"' << c.name << '"';
    // A null name is accepted and gives LEVEL_NONE.
    EXPECT_EQ(TraceLog::LevelFromName(nullptr), LEVEL_NONE);
}

}  // namespace
