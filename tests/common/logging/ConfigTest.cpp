/*
 * Tests how TraceLog reads its configuration file, a profile with [Settings] and [LogLevels]
 * sections, and how its settings take the place of the arguments of Open and LoadConfig: global
 * and per-name levels, appending, the size limit, the line format and a dated file name. Each test
 * writes configPath, opens a log, and compares what reaches the file or the level TraceLog
 * reports. The last test checks ParseLogFileSize on its own.
 */
#include "LogTestSupport.h"

#include "common/logging/LogFileSize.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/profile/PrivateProfile.h"
#include "support/FileContents.h"

#include <gmock/gmock.h>

namespace zb::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::filesystem::path DefaultLogPath()
{
    // Where Open puts the log when it gets no path.
    return StateDirectory() / "Zentrobalt.log";
}

TEST_F(LogTest, WithoutConfigurationTheLogHoldsStartBannerAndInfoLines)
{
    {
        // The scope ends the log without Close; the END banner in lines[3] shows the destructor
        // writes it.
        TraceLog log(executable);
        ASSERT_TRUE(log.Open(nullptr, LEVEL_INFO));
        TraceLogger logger = log.CreateLogger("CZentrobalt", LEVEL_PARENT);
        logger.Trace("trace line");
        logger.Debug("debug line");
        logger.Info("info line");
        logger.Error("error line");
    }
    const auto lines = ReadLines(DefaultLogPath());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], HasSubstr("[info]\tTraceLog START"));
    EXPECT_THAT(lines[1], HasSubstr("[info]\tinfo line"));
    EXPECT_THAT(lines[2], HasSubstr("[error]\terror line"));
    EXPECT_THAT(lines[3], HasSubstr("[info]\tTraceLog END"));
}

TEST_F(LogTest, NumericLogLevelSilencesEverythingEvenTheBanners)
{
    // 20 is not a level name; numeric values read as none, so even the START banner is dropped.
    WriteFile(configPath, "[Settings]\nLogLevel=20\n");
    {
        TraceLog log(executable);
        ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
        TraceLogger logger = log.CreateLogger("CZentrobalt", LEVEL_PARENT);
        logger.Critical("critical line");
    }
    EXPECT_TRUE(std::filesystem::exists(logPath));
    // Open still created the file, but nothing passed the level.
    EXPECT_EQ(zb::test::ReadWholeFile(logPath), "");
}

TEST_F(LogTest, PerNameLevelsFromTheConfiguration)
{
    // CRLF line ends are accepted; a line without '=' or with an empty name enters nothing, so
    // "noequals" reads as none like any absent name.
    WriteFile(configPath,
              "[Settings]\r\n"
              "LogLevel=trace\r\n"
              "LogFormat=$LOGGER:$MESSAGE\r\n"
              "[LogLevels]\r\n"
              "CPageMeters=none\r\n"
              "CQuiet=error\r\n"
              "CNumeric=20\r\n"
              "noequals\r\n"
              "=info\r\n");
    TraceLog log(executable);
    ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
    for (const char* name : {"CPageMeters", "CQuiet", "CNumeric", "CZentrobalt"}) {
        // CreateLogger keeps the configured entries and enters the absent CZentrobalt at
        // LEVEL_PARENT, so it follows the global trace level and writes both lines.
        TraceLogger logger = log.CreateLogger(name, LEVEL_PARENT);
        logger.Trace("trace");
        logger.Error("error");
    }
    TraceLogger(&log, nullptr).Trace("unnamed");
    // CPageMeters=none and CNumeric=20 write nothing, CQuiet keeps only its error line, and the
    // unnamed logger follows the global level with an empty $LOGGER.
    EXPECT_THAT(BodyLines(), ElementsAre("CQuiet:error", "CZentrobalt:trace", "CZentrobalt:error", ":unnamed"));
    EXPECT_EQ(log.GetLevel("noequals"), LEVEL_NONE);
    EXPECT_EQ(log.GetLevel("CNumeric"), LEVEL_NONE);
}

struct DefaultLevelCase {
    const char* name;
    const char* config;
    TraceLevel openLevel;
    TraceLevel expected;
};

// Lets gtest show each parameter by its case name.
void PrintTo(const DefaultLevelCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfigLevelTest : public LogTest, public ::testing::WithParamInterface<DefaultLevelCase> { };

TEST_P(ConfigLevelTest, GlobalLevelFromConfigurationOrOpenArgument)
{
    const DefaultLevelCase& c = GetParam();
    WriteFile(configPath, c.config);
    TraceLog log(executable);
    ASSERT_TRUE(log.LoadConfig(configPath.c_str(), c.openLevel));
    EXPECT_EQ(log.GetLevel(), c.expected);
}

// Without a LogLevel key the open level applies, except that LEVEL_PARENT and a number naming no
// level, such as 35, become none. Section and key names ignore case and allow spaces around '=',
// but values do not: "Info" reads as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLevelTest,
    ::testing::Values(DefaultLevelCase{"key_absent_takes_open_level", "[Settings]\n", LEVEL_DEBUG, LEVEL_DEBUG},
                      DefaultLevelCase{"key_absent_parent_counts_as_none", "[Settings]\n", LEVEL_PARENT, LEVEL_NONE},
                      DefaultLevelCase{"key_absent_odd_level_is_none", "", 35, LEVEL_NONE},
                      DefaultLevelCase{"empty_value_is_none", "[Settings]\nLogLevel=\n", LEVEL_INFO, LEVEL_NONE},
                      DefaultLevelCase{"name_overrides_open_level", "[settings]\nloglevel = warn\n", LEVEL_INFO,
                                       LEVEL_WARN},
                      DefaultLevelCase{"parent_as_global", "[Settings]\nLogLevel=parent\n", LEVEL_INFO, LEVEL_PARENT},
                      DefaultLevelCase{"wrong_case_is_none", "[Settings]\nLogLevel=Info\n", LEVEL_INFO, LEVEL_NONE}));

TEST_F(LogTest, LoadConfigEmptiesTheLevelMapOnlyWhenAFileExists)
{
    TraceLog log(executable);
    log.CreateLogger("Early", LEVEL_TRACE);
    // A missing file makes LoadConfig return false and change nothing, neither the map nor the
    // global level, which the open level does not reach either.
    EXPECT_FALSE(log.LoadConfig(configPath.c_str(), LEVEL_INFO));
    EXPECT_FALSE(log.LoadConfig(nullptr, LEVEL_INFO));  // the default path is configPath
    EXPECT_EQ(log.GetLevel("Early"), LEVEL_TRACE);
    EXPECT_EQ(log.GetLevel(), LEVEL_NONE);

    WriteFile(configPath, "[LogLevels]\nOther=debug\n");
    EXPECT_TRUE(log.LoadConfig(nullptr, LEVEL_INFO));
    // With a file present the whole map is replaced, so Early is gone although the file never
    // names it, and the global level takes the open level because LogLevel is absent.
    EXPECT_EQ(log.GetLevel("Early"), LEVEL_NONE);
    EXPECT_EQ(log.GetLevel("Other"), LEVEL_DEBUG);
    EXPECT_EQ(log.GetLevel(), LEVEL_INFO);
}

TEST_F(LogTest, ConfigurationOverridesOpenArguments)
{
    WriteFile(logPath, "old content\n");
    WriteFile(configPath,
              "[Settings]\n"
              "LogLevel=info\n"
              "AppendToLogFile=1\n"
              "MaxLogFileSize=1kb\n"
              "LogFormat=<$MESSAGE>\n");
    TraceLog log(executable);
    // The arguments ask for LEVEL_TRACE; the configuration's info level, append flag, size limit
    // and format take their place.
    ASSERT_TRUE(log.Open(logPath.c_str(), 0, 0, 0, nullptr, 0, LEVEL_TRACE));
    TraceLogger logger(&log, nullptr);
    logger.Debug("below the configured level");
    logger.Info("kept");

    const auto lines = ReadLines(logPath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "old content");
    // Appending writes a separator message of a newline and 50 dashes; the format wraps it, so it
    // spans two lines, "<" and the dashes followed by ">".
    EXPECT_EQ(lines[1], "<");
    EXPECT_EQ(lines[2], "-------------------------------------------------->");
    EXPECT_THAT(lines[3], HasSubstr("<TraceLog START"));
    EXPECT_EQ(lines[4], "<kept>");

    // 1 KB limit from the configuration: a line that finds the file that big empties it.
    const std::string filler(300, 'x');
    // Each filler line is 303 bytes with its brackets and newline; five of them take the file past
    // 1 KB, so one finds it at the limit and empties it, and at most one line can be added after
    // that check, hence the bound of 1024 plus 303.
    for (int i = 0; i < 5; ++i)
        logger.Info("%s", filler.c_str());
    EXPECT_LE(std::filesystem::file_size(logPath), 1024u + 303u);
    EXPECT_THAT(ReadLines(logPath), Not(Contains("old content")));
}

TEST_F(LogTest, FileNameWithDateFromTheConfiguration)
{
    WriteFile(configPath, "[Settings]\nFileNameWithDate=1\nLogLevel=info\n");
    const std::string subfolder = dir.filename().string();  // a folder of this test alone
    std::filesystem::create_directories(StateDirectory() / subfolder);
    TraceLog log(executable);
    // The fifth argument names a folder under StateDirectory that receives the log.
    ASSERT_TRUE(log.Open(nullptr, 0, 0, 0, subfolder.c_str(), 0, LEVEL_INFO));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StateDirectory() / subfolder))
        names.push_back(entry.path().filename().string());
    EXPECT_THAT(
        names,
        ElementsAre(::testing::MatchesRegex("Zentrobalt [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\\.log")));
}

// A number with an optional case-insensitive kb or mb unit. A fraction is dropped but the unit
// still applies (1.5mb gives 1 MB), only the first unit counts, a space before it is allowed, and
// no digits or a minus sign give 0. Results beyond 32 bits saturate: 4095mb is 4293918720, but
// 4096mb would be 2^32 and becomes 4294967295.
TEST(LogFileSizeTest, ParsesTheSizeSetting)
{
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"512KB", 524288},
        {"512kb", 524288},
        {"2mb", 2097152},
        {"2MB", 2097152},
        {"1.5mb", 1048576},
        {"kb", 0},
        {"", 0},
        {"100", 100},
        {"10 mb", 10485760},
        {"5kbmb", 5120},
        {"-5kb", 0},
        {"4095mb", 4293918720u},
        {"4096mb", 4294967295u},
        {"99999999999999999999999", 4294967295u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLogFileSize(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zb::test
