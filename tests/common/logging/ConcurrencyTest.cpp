/*
 * Checks that concurrent writers never tear or lose lines, and that a lock held by a killed
 * process cannot stall the log for ever. Each writer, a thread or a forked process, sends
 * kLinesPerWriter numbered, padded lines through WriteNumberedLines, so with the format "$LOGGER
 * $MESSAGE" each body line reads "<writer> <number> <padding>". ExpectWholeLinesFrom reads the
 * file back, skips banners and separators, and requires every other line to be whole, with each
 * writer's numbers running from 0 without gaps. The last test times one write against a held lock,
 * then kills the holder and writes again.
 */
#include "LogTestSupport.h"

#include "common/logging/TraceLogPaths.h"
#include "platform/files/FileLock.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <map>
#include <regex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace zb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// With four writers this gives 800 body lines, the count ExpectWholeLinesFrom demands.
constexpr int kLinesPerWriter = 200;
// Long lines make a torn or interleaved line likely if appending were not whole.
const std::string kPadding(2000, '.');

void WriteNumberedLines(TraceLog& log, const std::string& writer, bool pause)
{
    // LEVEL_PARENT makes the logger follow the global level, so its info lines pass a log opened
    // at LEVEL_INFO.
    TraceLogger logger = log.CreateLogger(writer.c_str(), LEVEL_PARENT);
    for (int i = 0; i < kLinesPerWriter; ++i) {
        logger.Info("%d %s", i, kPadding.c_str());
        if (pause)  // leaves the other process room to take the lock within its wait
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// Banners and the two lines of the separator that appending writes.
bool IsFrameLine(const std::string& line)
{
    return line.find("TraceLog START") != std::string::npos || line.find("TraceLog END") != std::string::npos ||
        line == std::string(50, '-') || line.ends_with("\t[info]\t");
}

// Every line whole, and from each writer all its lines in order.
void ExpectWholeLinesFrom(const std::filesystem::path& path, const std::vector<std::string>& writers)
{
    // regex_match must cover the whole line, so a line cut short or joined to another writer's
    // text fails; a good line is, for example, "ThreadB 17 " followed by exactly 2000 dots.
    const std::regex linePattern("(\\w+) ([0-9]+) " + kPadding);
    // Number expected next from each writer; operator[] starts an unseen writer at 0.
    std::map<std::string, int> next;
    int bodyLines = 0;
    for (const std::string& line : ReadLines(path)) {
        if (IsFrameLine(line))
            continue;
        std::smatch match;
        // In this void helper a failed ASSERT ends the check at the first torn line instead of
        // reporting every later one.
        ASSERT_TRUE(std::regex_match(line, match, linePattern)) << "torn line: " << line.substr(0, 80);
        // Post-increment compares first, then advances: ThreadB's third line must carry 2, and one
        // lost or reordered line shifts every later number.
        EXPECT_EQ(std::stoi(match[2]), next[match[1]]++) << "from " << match[1];
        ++bodyLines;
    }
    for (const std::string& writer : writers)
        EXPECT_EQ(next[writer], kLinesPerWriter) << writer;
    // Also catches lines from writer names not in the list, which the per-writer check above would
    // miss.
    EXPECT_EQ(bodyLines, kLinesPerWriter * static_cast<int>(writers.size()));
}

TEST_F(LogTest, ThreadsOfOneProcessWriteWholeLines)
{
    TraceLog log(executable);
    ASSERT_TRUE(log.Open(logPath.c_str(), LEVEL_INFO));
    log.SetLineFormat("$LOGGER $MESSAGE");
    const std::vector<std::string> writers{"ThreadA", "ThreadB", "ThreadC", "ThreadD"};
    std::vector<std::thread> threads;
    // Each lambda copies its writer name; log is shared by reference and outlives the threads,
    // which are joined before Close.
    for (const std::string& writer : writers)
        threads.emplace_back([&log, writer] { WriteNumberedLines(log, writer, false); });
    for (std::thread& thread : threads)
        thread.join();
    log.Close();
    ExpectWholeLinesFrom(logPath, writers);
}

TEST_F(LogTest, TwoProcessesAppendToOneFileWithoutLosingLines)
{
    WriteFile(logPath, "");
    const std::vector<std::string> writers{"ProcessA", "ProcessB"};
    std::vector<pid_t> children;
    for (const std::string& writer : writers) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each process has its own log, as two running programs would.
            TraceLog log(executable);
            // Assertions in a child do not reach the parent's results, so the outcome of Open
            // travels back only as the exit code.
            const bool opened = log.Open(logPath.c_str(), 0, 1, 0, nullptr, 0, LEVEL_INFO);
            log.SetLineFormat("$LOGGER $MESSAGE");
            // The pause between lines lets the two processes take turns at the lock.
            WriteNumberedLines(log, writer, true);
            log.Close();
            ::_exit(opened ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExpectWholeLinesFrom(logPath, writers);
}

TEST_F(LogTest, LockHolderKilledWithSigkillDoesNotBlockTheNextWriter)
{
    auto log = OpenPlainLog(LEVEL_INFO, "$MESSAGE");
    TraceLogger logger(log.get(), nullptr);

    // The pipe makes the parent wait until the child really holds the lock before it starts
    // timing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child takes the lock at TraceLockPath for this executable directly, without a
        // TraceLog, and sleeps until it is killed.
        FileLock lock(TraceLockPath(executable));
        lock.Lock();
        const char signal = 'x';
        (void)::write(ready[1], &signal, 1);
        for (;;)
            ::pause();
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    const auto start = std::chrono::steady_clock::now();
    logger.Info("while held");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(140));  // the line waited for the lock ...
    EXPECT_LT(waited, zb::test::kStateDeadline);  // ... but not for ever

    // SIGKILL gives the holder no chance to run FileLock's destructor, yet the next line must
    // still get the lock.
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    logger.Info("after the holder died");

    // START was written before the lock was taken; "while held" was dropped.
    EXPECT_THAT(ReadLines(logPath), ElementsAre(HasSubstr("TraceLog START"), "after the holder died"));
}

}  // namespace
}  // namespace zb::test
