/*
 * Tests a TraceLog's life: opening on a given file or on a path built from the state folder, the
 * START and END banners, the size limit, attaching one log to another's file, and how a holder or
 * process exit ends a log. Each test uses the LogTest fixture's temporary folder and fake
 * executable path. Each reads the written file back with ReadLines, so the assertions depend on
 * the line format the test sets before writing.
 */
#include "LogTestSupport.h"

#include "common/logging/TraceLogHolder.h"
#include "platform/paths/ProgramPaths.h"
#include "support/FileContents.h"

#include <gmock/gmock.h>

#include <BuildVersion.h>

#include <regex>

#include <sys/wait.h>
#include <unistd.h>

namespace zb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

TEST_F(LogTest, BannersNameProcessExecutableAndVersion)
{
    {
        TraceLog log(executable);
        ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
        // The START line was written before this format took effect and keeps its level prefix and
        // tab. The END line shows the banner alone, which is why only the second pattern is
        // anchored at "TraceLog END".
        log.SetLineFormat("$MESSAGE");
        log.Close();
        log.Close();  // a second close writes nothing
    }
    const std::string pid = std::to_string(::getpid());
    // The build's version, its points escaped for the pattern.
    const std::string version = std::regex_replace(ZB_VERSION_TEXT, std::regex("\\."), "\\.");
    // Both banners end the same way: process id, quoted executable path, the version with escaped
    // points, and a TIME field of any text.
    const std::string expectedBanner = "PID=" + pid + " '" + executable + "' " + version + " TIME .+";
    EXPECT_THAT(ReadLines(logPath),
                ElementsAre(MatchesRegex(".*\\[info\\]\tTraceLog START " + expectedBanner),
                            MatchesRegex("TraceLog END " + expectedBanner)));
}

TEST_F(LogTest, GivenFileNameIsUsedUnchangedAndEmptiedWithoutAppend)
{
    const auto given = dir / "custom.txt";
    // This earlier content must be gone after Open, leaving only the START line.
    WriteFile(given, "previous run\n");
    TraceLog log(executable);
    ASSERT_TRUE(log.Open(given.c_str(), LEVEL_INFO));
    EXPECT_TRUE(log.IsOpen());
    const auto lines = ReadLines(given);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("TraceLog START"));
    EXPECT_FALSE(std::filesystem::exists(dir / "custom.txt.log"));
}

TEST_F(LogTest, OpenInAMissingFolderFailsAndLaterCallsDoNothing)
{
    TraceLog log(executable);
    const auto missing = dir / "missing" / "x.log";
    EXPECT_FALSE(log.Open(missing.c_str(), LEVEL_INFO));
    EXPECT_FALSE(log.IsOpen());
    // Starting at 0 proves that GetFileHandle itself wrote -1 for the unopened log while still
    // returning true.
    int handle = 0;
    EXPECT_TRUE(log.GetFileHandle(handle));
    EXPECT_EQ(handle, -1);
    // Logging and closing on the unopened log must neither fail nor create the file in the missing
    // folder.
    TraceLogger(&log, nullptr).Info("dropped");
    log.Close();
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(LogTest, SubfolderSitsBetweenStateFolderAndName)
{
    TraceLog log(executable);
    // A null name makes the log build its path as StateDirectory()/logs/ plus the executable's
    // stem and ".log", as read back below.
    EXPECT_FALSE(log.Open(nullptr, 0, 0, 0, "logs", 0, LEVEL_INFO));  // not created by the logger

    std::filesystem::create_directories(StateDirectory() / "logs");
    ASSERT_TRUE(log.Open(nullptr, 0, 0, 0, "logs", 0, LEVEL_INFO));
    TraceLogger(&log, nullptr).Info("in the subfolder");
    EXPECT_THAT(ReadLines(StateDirectory() / "logs" / "Zentrobalt.log"),
                ElementsAre(HasSubstr("TraceLog START"), HasSubstr("in the subfolder")));
}

TEST_F(LogTest, ReopeningEndsTheFirstFile)
{
    const auto first = dir / "first.log";
    TraceLog log(executable);
    ASSERT_TRUE(log.Open(first.c_str(), LEVEL_INFO));
    // A second Open on the same object closes the first file with its END banner; the new file
    // gets only its own START.
    ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
    EXPECT_THAT(ReadLines(first), ElementsAre(HasSubstr("TraceLog START"), HasSubstr("TraceLog END")));
    EXPECT_THAT(ReadLines(logPath), ElementsAre(HasSubstr("TraceLog START")));
}

TEST_F(LogTest, SizeLimitEmptiesTheFileBeforeTheLineThatFindsItFull)
{
    TraceLog log(executable);
    // The 100 is the byte limit that SetMaxLogFileSize changes later.
    ASSERT_TRUE(log.Open(logPath.c_str(), 0, 0, 0, nullptr, 100, LEVEL_INFO));
    log.SetLineFormat("$MESSAGE");
    // Emptying the file drops the START banner, so the byte counts below cover only these lines.
    WriteFile(logPath, "");
    TraceLogger logger(&log, nullptr);
    const std::string line49(49, 'a');  // 50 bytes with its line feed
    logger.Info("%s", line49.c_str());
    logger.Info("%s", line49.c_str());  // the file reaches exactly 100 bytes
    EXPECT_EQ(std::filesystem::file_size(logPath), 100u);
    // The file is already at the 100-byte limit, so it is emptied before this line is written,
    // leaving just "alone\n".
    logger.Info("alone");
    EXPECT_EQ(zb::test::ReadWholeFile(logPath), "alone\n");

    log.SetMaxLogFileSize(0);  // no limit any more
    for (int i = 0; i < 4; ++i)
        logger.Info("%s", line49.c_str());
    // With no limit the 6 bytes of "alone\n" stay, and four 50-byte lines add 200.
    EXPECT_EQ(std::filesystem::file_size(logPath), 6u + 200u);
}

TEST_F(LogTest, AttachSharesTheOtherLogsFileAndSettings)
{
    TraceLog main(executable);
    ASSERT_TRUE(main.Open(logPath.c_str(), LEVEL_INFO));
    main.SetLineFormat("$LOGGER:$MESSAGE");
    main.SetLevel(LEVEL_TRACE, "Module");

    TraceLog attached(executable);
    // Attach refuses a null log and the log itself.
    EXPECT_FALSE(attached.Attach(nullptr));
    EXPECT_FALSE(attached.Attach(&attached));
    ASSERT_TRUE(attached.Attach(&main));
    // The attached log uses main's file, main's format and main's TRACE level for "Module";
    // otherwise this Trace line would be dropped.
    TraceLogger(&attached, "Module").Trace("from the attached log");
    main.Close();
    // Closing main writes its END banner, but the attached log still reaches the file and writes
    // the fifth line.
    TraceLogger(&attached, "Module").Trace("still open");

    const auto lines = ReadLines(logPath);
    ASSERT_EQ(lines.size(), 5u);
    // Attaching writes a START banner of its own in main's format, with an empty logger name
    // before the colon. Main's own START, written before the format change, is lines[0].
    EXPECT_THAT(lines[1], StartsWith(":TraceLog START PID="));
    EXPECT_EQ(lines[2], "Module:from the attached log");
    EXPECT_THAT(lines[3], StartsWith(":TraceLog END"));
    EXPECT_EQ(lines[4], "Module:still open");

    TraceLog closed(executable);
    TraceLog other(executable);
    // A log that was never opened cannot be attached to.
    EXPECT_FALSE(other.Attach(&closed));
}

TEST_F(LogTest, HolderEndsAndSilencesItsLog)
{
    TraceLog log(executable);
    ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
    // With LEVEL_PARENT the log's own level decides, so once the holder sets it to none even a
    // Critical line is dropped.
    TraceLogger logger = log.CreateLogger(nullptr, LEVEL_PARENT);
    {
        // Destroying the holder writes END, closes the log and sets its level to none.
        const TraceLogHolder holder(&log);
    }
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.GetLevel(), LEVEL_NONE);
    logger.Critical("after the end");
    EXPECT_THAT(ReadLines(logPath), ElementsAre(HasSubstr("TraceLog START"), HasSubstr("TraceLog END")));
}

TEST_F(LogTest, ProcessLogEndsAtExitAndLateStaticLoggersWriteNothing)
{
    // The process log is ended during exit, so a child process really exits while the parent only
    // waits and reads the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Made before the process's log, so destroyed after its holder.
        struct LateUser {
            TraceLogger logger;
            // This runs in static destruction after the log has ended, so the expected file has no
            // "late" line.
            ~LateUser() { logger.Critical("late"); }
        };
        static LateUser late;
        TraceLog* log = TraceLog::Instance();
        const bool sameObject = log == TraceLog::Instance();
        const bool opened = log->Open(logPath.c_str(), LEVEL_INFO);
        late.logger = log->CreateLogger("Late", LEVEL_PARENT);
        late.logger.Info("early");
        // std::exit runs the static destructors that end the log and then ~LateUser. The exit code
        // reports whether Instance() returned one object and Open succeeded.
        std::exit(sameObject && opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(ReadLines(logPath),
                ElementsAre(HasSubstr("TraceLog START"), HasSubstr("early"), HasSubstr("TraceLog END")));
}

}  // namespace
}  // namespace zb::test
