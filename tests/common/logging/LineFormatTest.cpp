/*
 * Tests how a line format turns its $-variables into each written line. A variable is a $ followed
 * by a run of upper-case letters. The parameterized cases cover names, unknown names and stray
 * dollar signs. Further tests cover the default format, date and time, process and thread, the
 * one-shot source position, texts cut at their buffers, literal writes, a failed printf-style
 * format and an empty format.
 */
#include "LogTestSupport.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace zb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

struct FormatCase {
    const char* name;
    const char* lineFormat;
    const char* loggerName;
    TraceLevel level;
    const char* message;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineFormatTest : public LogTest, public ::testing::WithParamInterface<FormatCase> { };

TEST_P(LineFormatTest, ComposesTheLineFromTheFormat)
{
    const FormatCase& c = GetParam();
    auto log = OpenPlainLog(LEVEL_TRACE, c.lineFormat);
    // Gives "Named" its own entry so the named case passes the filter.
    log->SetLevel(LEVEL_TRACE, "Named");
    TraceLogger(log.get(), c.loggerName).Log(c.level, "%s", c.message);
    EXPECT_THAT(BodyLines(), ElementsAre(c.expected)) << "format '" << c.lineFormat << "'";
}

// An unknown name or a lower-case letter loses only its $, "$$" gives one $, and a name ends at
// the first character that is not an upper-case letter, so "$MESSAGEX" is one unknown name. A $
// right after a variable stays literal and the name behind it is not expanded; a lone $ at the end
// is dropped. Levels 35 and 1 print as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFormatTest,
    ::testing::Values(
        FormatCase{"all_empty_parts", "$LEVEL|$LOGGER|$LINE|$FILE|$MESSAGE", nullptr, LEVEL_INFO, "msg", "info||||msg"},
        FormatCase{"named_logger", "$LEVEL|$LOGGER|$MESSAGE", "Named", LEVEL_WARN, "msg", "warn|Named|msg"},
        FormatCase{"level_35_is_none", "$LEVEL", nullptr, 35, "msg", "none"},
        FormatCase{"level_1_is_none", "<$LEVEL>", nullptr, 1, "msg", "<none>"},
        FormatCase{"double_dollar", "a$$b", nullptr, LEVEL_INFO, "msg", "a$b"},
        FormatCase{"dollar_before_lower_case", "$lower $MESSAGE", nullptr, LEVEL_INFO, "msg", "lower msg"},
        FormatCase{"variable_ended_by_underscore", "$MESSAGE_X", nullptr, LEVEL_INFO, "msg", "msg_X"},
        FormatCase{"unknown_longer_name", "$MESSAGEX", nullptr, LEVEL_INFO, "msg", "MESSAGEX"},
        FormatCase{"unknown_name_literal", "$UNKNOWN:$MESSAGE", nullptr, LEVEL_INFO, "msg", "UNKNOWN:msg"},
        FormatCase{"dollar_after_variable", "$MESSAGE$LEVEL", nullptr, LEVEL_INFO, "msg", "msg$LEVEL"},
        FormatCase{"dollar_at_end", "$MESSAGE$", nullptr, LEVEL_INFO, "msg", "msg$"},
        FormatCase{"lone_dollar_at_end", "$MESSAGE $", nullptr, LEVEL_INFO, "msg", "msg "},
        FormatCase{"message_not_scanned", "[$MESSAGE]", nullptr, LEVEL_INFO, "$LEVEL 100%", "[$LEVEL 100%]"},
        FormatCase{"no_variables", "no variables", nullptr, LEVEL_INFO, "msg", "no variables"}));

TEST_F(LogTest, DefaultLineFormatHasDateTimeLevelAndMessage)
{
    TraceLog log(executable);
    // Open writes START before the line and Close writes END, so the message is the middle of
    // three lines.
    ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
    TraceLogger(&log, nullptr).Warn("value=%d", 42);
    log.Close();
    const auto lines = ReadLines(logPath);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[1],
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}\t[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}\t"
                             "\\[warn\\]\tvalue=42"));
}

TEST_F(LogTest, DateDirectlyFollowedByTimeGivesADollarAndTheWordTime)
{
    auto log = OpenPlainLog(LEVEL_INFO, "$DATE$TIME");
    TraceLogger(log.get(), nullptr).Info("x");
    EXPECT_THAT(BodyLines(), ElementsAre(MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}\\$TIME")));
}

TEST_F(LogTest, ProcessAndThreadVariables)
{
    auto log = OpenPlainLog(LEVEL_INFO, "$PROCESS $THREAD");
    TraceLogger(log.get(), nullptr).Info("x");
    char thread[16];
    // $THREAD is the kernel thread id in upper-case hex with at least four digits; $PROCESS is the
    // decimal pid.
    std::snprintf(thread, sizeof thread, "0x%04X", static_cast<unsigned>(::gettid()));
    EXPECT_THAT(BodyLines(), ElementsAre(std::to_string(::getpid()) + " " + thread));
}

TEST_F(LogTest, SourcePositionAppliesToTheNextLineOnly)
{
    auto log = OpenPlainLog(LEVEL_TRACE, "$LINE|$FILE|$MESSAGE");
    TraceLogger logger(log.get(), nullptr);
    logger.SetSourcePosition(12, "a.cpp").Info("first");
    logger.Info("second");
    logger.SetSourcePosition(-1, "ab").Info("file only");
    logger.SetSourcePosition(0, nullptr).Info("line only");
    logger.SetSourcePosition(7, "kept.cpp");
    // LogAt takes its own position and leaves the pending one for the next line.
    logger.LogAt(LEVEL_INFO, 3, "explicit.cpp", "explicit");
    logger.Info("pending");
    EXPECT_THAT(BodyLines(),
                ElementsAre("12|a.cpp|first", "||second", "|ab|file only", "0||line only", "3|explicit.cpp|explicit",
                            "7|kept.cpp|pending"));
}

TEST_F(LogTest, SourcePositionIsConsumedEvenByALineBelowTheLevel)
{
    auto log = OpenPlainLog(LEVEL_INFO, "$LINE|$MESSAGE");
    TraceLogger logger(log.get(), nullptr);
    // The dropped debug line still uses up the position, so the info line after it has none.
    logger.SetSourcePosition(5, "a.cpp").Debug("dropped");
    logger.Info("after");
    EXPECT_THAT(BodyLines(), ElementsAre("|after"));
}

TEST_F(LogTest, LongTextsAreCutAtTheirBuffers)
{
    auto log = OpenPlainLog(LEVEL_TRACE, "$FILE|$MESSAGE");
    TraceLogger logger(log.get(), nullptr);
    const std::string longFile(600, 'f');
    const std::string longMessage(5000, 'm');
    // The file name is cut to 511 characters, the formatted message to 4095 and the composed line
    // to 5119.
    logger.SetSourcePosition(1, longFile.c_str()).Info("%s", longMessage.c_str());
    log->SetLineFormat("$MESSAGE $MESSAGE");
    logger.Info("%s", longMessage.c_str());
    // Write with line -1 and no logger or file name still has its line cut to 5119.
    log->Write(LEVEL_INFO, -1, nullptr, nullptr, longMessage.c_str());

    const auto lines = BodyLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(511, 'f') + "|" + std::string(4095, 'm'));
    // Two 4095-character messages plus the space would be 8191; the line stops at 5119, leaving
    // 5119 - 4096 = 1023 of the second.
    EXPECT_EQ(lines[1], std::string(4095, 'm') + " " + std::string(5119 - 4096, 'm'));
    EXPECT_EQ(lines[2].size(), 5119u);
}

TEST_F(LogTest, LiteralWriteDoesNotInterpretPercentSigns)
{
    auto log = OpenPlainLog(LEVEL_INFO);
    // Write takes its text as is, so the conversion specifiers are printed rather than read.
    log->Write(LEVEL_INFO, -1, nullptr, nullptr, "100%s %d %n");
    EXPECT_THAT(BodyLines(), ElementsAre("[info] 100%s %d %n"));
}

TEST_F(LogTest, FormattingFaultWritesTwoCriticalLinesThenTheRawFormat)
{
    // No multibyte form exists for this wide character in any locale.
    const wchar_t unconvertible[] = {static_cast<wchar_t>(-1), 0};
    auto log = OpenPlainLog(LEVEL_TRACE, "$LEVEL|$LINE|$LOGGER|$MESSAGE");
    log->SetLevel(LEVEL_TRACE, "Named");
    TraceLogger logger(log.get(), "Named");
    logger.Info("bad %ls here", unconvertible);
    // The critical lines pass the global filter: silenced there, only the line remains.
    log->SetLevel(LEVEL_NONE);
    logger.Warn("again %ls", unconvertible);
    EXPECT_THAT(BodyLines(),
                ElementsAre("critical|0||error in printf parameters", "critical|0||bad %ls here",
                            "info||Named|bad %ls here", "warn||Named|again %ls"));
}

TEST_F(LogTest, EmptyLineFormatWritesEmptyLines)
{
    auto log = OpenPlainLog(LEVEL_INFO, "");
    TraceLogger(log.get(), nullptr).Info("gone");
    // The line is empty but still written.
    EXPECT_THAT(BodyLines(), ElementsAre(""));
}

}  // namespace
}  // namespace zb::test
