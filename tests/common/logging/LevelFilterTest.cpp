/*
 * Tests how TraceLog decides whether a logger's line is written. A named logger takes the level of
 * its map entry; an entry of LEVEL_PARENT, or an unnamed logger, takes the global level; and a
 * line passes when its level is at or above that. A named logger without an entry writes nothing.
 * Further tests check that a logger sees level changes made by every route after it exists, that
 * CreateLogger enters only new names, and how detached, copied and assigned loggers behave.
 */
#include "LogTestSupport.h"

#include "platform/profile/PrivateProfile.h"

#include <gmock/gmock.h>

#include <functional>

namespace zb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct FilterCase {
    const char* name;
    TraceLevel globalLevel;
    bool inMap;  // whether the logger "L" has a map entry
    TraceLevel mapLevel;  // its entry
    TraceLevel lineLevel;
    bool written;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

// Calls LogV with a real argument list (and no compile-time format check).
void LogThroughLogV(TraceLogger& logger, TraceLevel level, const char* format, ...)
{
    va_list args;
    // va_start needs the last named parameter, so format must be a real parameter before the
    // ellipsis.
    va_start(args, format);
    logger.LogV(level, format, args);
    va_end(args);
}

class LevelFilterTest : public LogTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(LevelFilterTest, WritesALineAtOrAboveTheEffectiveLevel)
{
    const FilterCase& c = GetParam();
    auto log = OpenPlainLog(LEVEL_TRACE, "$MESSAGE");
    // The global level is set first and the map entry only after the logger exists, so an entry
    // takes effect on a logger made before it.
    log->SetLevel(c.globalLevel);
    TraceLogger logger(log.get(), "L");
    if (c.inMap)
        log->SetLevel(c.mapLevel, "L");
    logger.Log(c.lineLevel, "line");
    if (c.written)
        EXPECT_THAT(BodyLines(), ElementsAre("line"));
    else
        EXPECT_THAT(BodyLines(), IsEmpty());
}

// A line level naming no constant, such as 35, is still compared by number, while -1 never passes
// even at trace. An entry of none, an entry naming no level (25), and a global level of PARENT or
// NONE silence even critical lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFilterTest,
    ::testing::Values(
        FilterCase{"parent_follows_global_below", LEVEL_INFO, true, LEVEL_PARENT, LEVEL_DEBUG, false},
        FilterCase{"parent_follows_global_equal", LEVEL_INFO, true, LEVEL_PARENT, LEVEL_INFO, true},
        FilterCase{"parent_follows_global_above", LEVEL_INFO, true, LEVEL_PARENT, LEVEL_ERROR, true},
        FilterCase{"own_level_below_global", LEVEL_ERROR, true, LEVEL_TRACE, LEVEL_TRACE, true},
        FilterCase{"own_level_above_global", LEVEL_TRACE, true, LEVEL_WARN, LEVEL_INFO, false},
        FilterCase{"own_none_silences_critical", LEVEL_TRACE, true, LEVEL_NONE, LEVEL_CRITICAL, false},
        FilterCase{"not_in_map_writes_nothing", LEVEL_TRACE, false, 0, LEVEL_CRITICAL, false},
        FilterCase{"global_parent_silences_followers", LEVEL_PARENT, true, LEVEL_PARENT, LEVEL_CRITICAL, false},
        FilterCase{"global_none_silences_followers", LEVEL_NONE, true, LEVEL_PARENT, LEVEL_CRITICAL, false},
        FilterCase{"odd_level_above_effective", LEVEL_WARN, true, LEVEL_PARENT, 35, true},
        FilterCase{"negative_line_level", LEVEL_TRACE, true, LEVEL_PARENT, -1, false},
        FilterCase{"unknown_map_level_number", LEVEL_TRACE, true, 25, LEVEL_INFO, false}));

TEST_F(LogTest, LoggersFollowEveryKindOfLevelChange)
{
    // Each change lowers the effective level of "L" (or of the global level
    // for an unnamed logger) from info to debug after the logger has already
    // seen the old level.
    const struct {
        const char* change;
        const char* loggerName;
        std::function<void(TraceLog&)> lowerLevel;
    } cases[] = {
        {"global SetLevel", nullptr, [](TraceLog& log) { log.SetLevel(LEVEL_DEBUG); }},
        {"named SetLevel", "L", [](TraceLog& log) { log.SetLevel(LEVEL_DEBUG, "L"); }},
        {"ApplyConfig", "L",
         [](TraceLog& log) { log.ApplyConfig(PrivateProfile::Parse("[LogLevels]\nL=debug\n"), LEVEL_INFO); }},
        {"LoadConfig", nullptr,
         [this](TraceLog& log) {
             WriteFile(configPath, "[Settings]\nLogLevel=debug\n");
             log.LoadConfig(configPath.c_str(), LEVEL_INFO);
         }},
        {"Open", nullptr, [this](TraceLog& log) { log.Open(logPath.c_str(), 1, 1, 0, nullptr, 0, LEVEL_DEBUG); }},
        {"CreateLogger of a new name", "New", [](TraceLog& log) { log.CreateLogger("New", LEVEL_DEBUG); }},
        {"Attach", "L",
         [this](TraceLog& log) {
             TraceLog other(executable);
             other.Open((dir / "other.log").c_str(), LEVEL_DEBUG);
             other.SetLevel(LEVEL_DEBUG, "L");
             // After Attach the lines go to other.log, which is where this case reads them back.
             log.Attach(&other);
         }},
    };
    for (const auto& c : cases) {
        // The LoadConfig case leaves a file at configPath; removing it keeps the next case's Open
        // from reading it.
        std::filesystem::remove(configPath);
        auto log = OpenPlainLog(LEVEL_INFO, "$MESSAGE");
        // An entry of LEVEL_PARENT makes "L" follow the global info level.
        log->SetLevel(LEVEL_PARENT, "L");
        TraceLogger logger(log.get(), c.loggerName);
        // Dropped at debug, but it makes the logger meet the old level first.
        logger.Debug("before");
        c.lowerLevel(*log);
        logger.Debug("after");
        log->Close();
        const auto lines = ReadLines(c.change == std::string("Attach") ? dir / "other.log" : logPath);
        EXPECT_THAT(lines, ::testing::Contains(::testing::EndsWith("after"))) << c.change;
        EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::EndsWith("before")))) << c.change;
    }
}

TEST_F(LogTest, UnnamedLoggerFollowsTheGlobalLevel)
{
    auto log = OpenPlainLog(LEVEL_INFO);
    // A null name enters nothing and leaves the global level as it is.
    TraceLogger logger = log->CreateLogger(nullptr, LEVEL_PARENT);
    logger.Trace("t");
    logger.Debug("d");
    logger.Info("i");
    logger.Warn("w");
    logger.Error("e");
    logger.Critical("c");
    logger.SetLevel(LEVEL_ERROR);  // an unnamed logger sets the global level
    EXPECT_EQ(log->GetLevel(), LEVEL_ERROR);
    logger.Warn("w2");
    logger.Error("e2");
    // Everything from info up passes before the change; after it only error and above.
    EXPECT_THAT(BodyLines(), ElementsAre("[info] i", "[warn] w", "[error] e", "[critical] c", "[error] e2"));
}

TEST_F(LogTest, DisabledCallIsNeverFormatted)
{
    // Formatting this call would read through an invalid pointer; the level
    // test must stop it first.
    auto log = OpenPlainLog(LEVEL_WARN);
    TraceLogger logger = log->CreateLogger("CPageMeters", LEVEL_PARENT);
    const char* invalid = reinterpret_cast<const char*>(16);
    logger.Info("%s", invalid);
    logger.Debug("%s", invalid);
    // A name never entered writes nothing, even at critical, and is not formatted either.
    TraceLogger(log.get(), "NotInMap").Critical("%s", invalid);
    EXPECT_THAT(BodyLines(), IsEmpty());
}

TEST_F(LogTest, CreateLoggerEntersOnlyNewNames)
{
    TraceLog log(executable);
    // SetLevel enters the name, so the later CreateLogger finds it and keeps warn instead of its
    // trace argument.
    log.SetLevel(LEVEL_WARN, "Existing");
    TraceLogger existing = log.CreateLogger("Existing", LEVEL_TRACE);
    TraceLogger fresh;
    log.CreateLogger(fresh, "Fresh", LEVEL_PARENT);
    TraceLogger unnamed = log.CreateLogger(nullptr, LEVEL_DEBUG);

    EXPECT_EQ(existing.GetLevel(), LEVEL_WARN);
    EXPECT_EQ(fresh.GetLevel(), LEVEL_PARENT);
    EXPECT_EQ(log.GetLevel("Fresh"), LEVEL_PARENT);
    EXPECT_EQ(unnamed.GetLevel(), LEVEL_NONE);  // the global level, untouched
    EXPECT_EQ(log.GetLevel("Absent"), LEVEL_NONE);
    EXPECT_EQ(log.GetLevel("existing"), LEVEL_NONE);  // names are case-sensitive
}

TEST_F(LogTest, LoggerWithoutLogOrFormatDoesNothing)
{
    // A default-constructed logger has no log: writing does nothing, SetLevel is ignored and
    // GetLevel reports none.
    TraceLogger detached;
    detached.Info("nothing %d", 1);
    detached.SetLevel(LEVEL_TRACE);
    EXPECT_EQ(detached.GetLevel(), LEVEL_NONE);

    auto log = OpenPlainLog(LEVEL_TRACE);
    TraceLogger logger(log.get(), nullptr);
    logger.SetSourcePosition(3, "kept.cpp");
    // A null format writes nothing and leaves the pending position for the next line, which
    // therefore shows 3.
    LogThroughLogV(logger, LEVEL_INFO, nullptr);
    log->SetLineFormat("$LINE $MESSAGE");
    logger.Info("after");
    EXPECT_THAT(BodyLines(), ElementsAre("3 after"));
}

TEST_F(LogTest, CopiesCarryLogNameAndPendingPosition)
{
    auto log = OpenPlainLog(LEVEL_TRACE, "$LOGGER $LINE $FILE $MESSAGE");
    log->SetLevel(LEVEL_TRACE, "Original");
    TraceLogger original(log.get(), "Original");
    original.SetSourcePosition(9, "copy.cpp");
    // Copy and assignment both take the name and the pending position; each object then uses its
    // own copy, so all three lines show 9 and copy.cpp.
    TraceLogger copy(original);
    TraceLogger assigned;
    assigned = original;
    TraceLogger& alias = assigned;
    assigned = alias;  // self-assignment keeps the name

    copy.Info("copy");
    assigned.Info("assigned");
    original.Info("original");
    EXPECT_THAT(
        BodyLines(),
        ElementsAre("Original 9 copy.cpp copy", "Original 9 copy.cpp assigned", "Original 9 copy.cpp original"));
}

}  // namespace
}  // namespace zb::test
