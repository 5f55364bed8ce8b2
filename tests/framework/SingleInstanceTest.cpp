#include "framework/CWinAppEx.h"

#include "common/logging/TraceLog.h"
#include "framework/FrameworkTestApplication.h"
#include "framework/InstanceChannel.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "platform/paths/ProgramPaths.h"
#include "support/FileContents.h"
#include "support/ScopedUsersFolderInTmp.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kReceiverRuntimeVariable[] = "ZB_INSTANCE_RECEIVER_RUNTIME_DIR";
constexpr char kReceiverTempVariable[] = "ZB_INSTANCE_RECEIVER_TMPDIR";

// The running instance, started by the test below as a second process of
// this program: a minimised main window that answers the check, reports
// "ready <window id>" and then "restored" once it has been brought back. It
// keeps the channel until the test closes its input, so that the test's own
// check never finds the channel free and takes it over.
TEST(SingleInstanceReceiver, AnswersTheCheck)
{
    if (qEnvironmentVariableIsEmpty(kReceiverRuntimeVariable))
        GTEST_SKIP() << "runs only as the second process of SingleInstance.*";
    // Both instances run in one session: the sender's runtime and temporary folders.
    qputenv("XDG_RUNTIME_DIR", qgetenv(kReceiverRuntimeVariable));
    qputenv("TMPDIR", qgetenv(kReceiverTempVariable));
    CWinAppEx& app = zb::test::App();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Receiver"));
    window.showMinimized();
    app.SetMainWindow(&window);
    ASSERT_EQ(0u, app.FindOtherInstance(false));
    std::printf("ready %llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isMinimized()) {
            std::printf("restored\n");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
            QCoreApplication::exit(0);
        }
    });
    poll.start(20);
    QTimer::singleShot(zb::test::kStateDeadline, &window, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(0, QCoreApplication::exec());
    app.SetMainWindow(nullptr);
}

// Starts the receiver in the sender's folders; its window id once it listens.
uint64_t StartReceiver(QProcess& receiver, QByteArray& output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kReceiverRuntimeVariable, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    environment.insert(kReceiverTempVariable, qEnvironmentVariable("TMPDIR"));
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    receiver.setProcessEnvironment(environment);
    receiver.start(QString::fromStdString(zb::ExecutablePath()),
                   {QStringLiteral("--gtest_filter=SingleInstanceReceiver.*")});
    if (!receiver.waitForStarted(zb::test::kStateDeadlineMs))
        return 0;
    while (!output.contains("ready ") || !output.endsWith('\n')) {
        if (!receiver.waitForReadyRead(zb::test::kStateDeadlineMs))
            return 0;
        output += receiver.readAllStandardOutput();
    }
    const qsizetype at = output.indexOf("ready ") + 6;
    return output.mid(at, output.indexOf('\n', at) - at).toULongLong();
}

// Each case has runtime and temporary folders of its own, so that no other
// test's instance answers. A socket's path holds at most 107 bytes: with
// long folders the channel still fits.
TEST(SingleInstance, FindsTheRunningInstanceAndBringsItForward)
{
    const zb::test::ScopedUsersFolderInTmp usersFolder;  // the long folders lead there
    const auto privateFolder = [] {
        const auto folder = zb::test::MakeTempDir("runtime");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        return folder;
    };
    const struct {
        const char* name;
        std::filesystem::path runtime;
        std::filesystem::path tmp;
    } cases[] = {
        {"the session's runtime folder", privateFolder(), zb::test::MakeTempDir("tmp")},
        {"long runtime and temporary folders", zb::test::MakeLongTempDir(150), zb::test::MakeLongTempDir(150)},
        // A channel's name has 52 characters: here its path would be 107 bytes.
        {"a runtime folder that leaves the kernel's longest path", zb::test::MakeLongTempDir(107 - 1 - 52),
         zb::test::MakeTempDir("tmp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zb::test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", c.runtime.string());
        zb::test::ScopedEnvironmentVariable tmpdir("TMPDIR", c.tmp.string());
        QProcess receiver;
        QByteArray output;
        const uint64_t receiverWindow = StartReceiver(receiver, output);
        ASSERT_NE(0u, receiverWindow) << output.constData();

        CWinAppEx& app = zb::test::App();
        EXPECT_EQ(receiverWindow, app.FindOtherInstance(false));
        EXPECT_EQ(CWinAppEx::GetAppDirectory() + "test_framework", app.IdentificationTitle());
        receiver.closeWriteChannel();
        ASSERT_TRUE(receiver.waitForFinished(zb::test::kStateDeadlineMs));
        output += receiver.readAllStandardOutput();
        EXPECT_TRUE(output.contains("restored")) << output.constData();
        EXPECT_EQ(0, receiver.exitCode()) << output.constData();
    }
}

// The running instance may end as soon as it has answered: the answer is on
// its way by then.
TEST(SingleInstance, AnswerReachesTheAskerWhenTheRunningInstanceEndsRightAfter)
{
    const std::string title = "ends right after answering " + zb::test::ScratchDir().string();
    const QString name = zb::InstanceChannel::NameFor(title);
    std::optional<uint64_t> answer;
    std::thread asker;
    {
        zb::InstanceChannel channel;
        QEventLoop loop;
        ASSERT_TRUE(channel.Listen(name, [&loop] {
            loop.quit();
            return uint64_t{7};
        }));
        QTimer::singleShot(zb::test::kStateDeadline, &loop, &QEventLoop::quit);
        asker = std::thread([&] { answer = zb::InstanceChannel::AskRunningInstance(name, title); });
        loop.exec();
    }
    asker.join();
    EXPECT_EQ(answer, std::optional<uint64_t>(7));
}

// Asks the instance listening under the name from another thread while this
// one serves; the answer.
std::optional<uint64_t> AskWhileServing(const QString& name, const std::string& title)
{
    std::optional<uint64_t> answer;
    QEventLoop loop;
    std::thread asker([&] {
        answer = zb::InstanceChannel::AskRunningInstance(name, title);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    asker.join();
    return answer;
}

// A second instance never takes the channel from the one that listens on it.
TEST(SingleInstance, ChannelStaysWithTheInstanceThatListens)
{
    const std::string title = "stays " + zb::test::ScratchDir().string();
    const QString name = zb::InstanceChannel::NameFor(title);
    zb::InstanceChannel first;
    ASSERT_TRUE(first.Listen(name, [] { return uint64_t{1}; }));
    zb::InstanceChannel second;
    EXPECT_FALSE(second.Listen(name, [] { return uint64_t{2}; }));
    EXPECT_EQ(AskWhileServing(name, title), std::optional<uint64_t>(1));
}

// Without a runtime folder the socket goes into the user's own folder in the
// temporary folder, or in /tmp where that is too long for a socket's path;
// never into a folder that others may enter.
TEST(SingleInstance, ChannelWithoutRuntimeFolderIsInTheUsersPrivateFolder)
{
    const zb::test::ScopedUsersFolderInTmp usersFolder;  // where TMPDIR is long
    const auto tmp = zb::test::MakeTempDir("tmp");
    zb::test::ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    zb::test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);

    const std::filesystem::path path =
        zb::InstanceChannel::NameFor("title " + zb::test::ScratchDir().string()).toStdString();
    const std::filesystem::path folder = path.parent_path();
    EXPECT_EQ(folder.filename(), "zentrobalt-runtime-" + std::to_string(::getuid()));
    EXPECT_TRUE(folder.parent_path() == tmp || folder.parent_path() == "/tmp") << path;
    EXPECT_TRUE(path.filename().string().starts_with("zentrobalt-instance-")) << path;
    EXPECT_LE(path.native().size(), 107u);
    struct stat info { };
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 077, 0u);
    zb::InstanceChannel channel;
    EXPECT_TRUE(channel.Listen(QString::fromStdString(path.string()), [] { return uint64_t{7}; }));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Both lines of the check carry the source position; with no safe folder for
// the channel the check finds nothing and says it could not listen.
TEST(SingleInstance, LogsItsLinesWithSourcePositionAndInitializeExForgetsTheShortTitle)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    zb::test::ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    zb::test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::filesystem::path own = tmp / ("zentrobalt-runtime-" + std::to_string(::getuid()));
    std::filesystem::create_directory(own);
    ::chmod(own.c_str(), 0777);

    const auto logFile = tmp / "trace.log";
    TraceLog* log = TraceLog::Instance();
    ASSERT_TRUE(log->Open(logFile.c_str(), LEVEL_TRACE));
    CWinAppEx& app = zb::test::App();
    EXPECT_EQ(0u, app.FindOtherInstance(true));
    log->Close();
    log->SetLevel(LEVEL_NONE);
    const std::string text = zb::test::ReadWholeFile(logFile);
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"(CWinAppEx\.cpp\[\d+\] ::FindWindow\('test_framework'\)=0x00000000)")))
        << text;
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(CWinAppEx\.cpp\[\d+\] RegisterWindowMessage\('IsOtherInstanceRunningCheck'\)=0)")))
        << text;

    EXPECT_EQ("test_framework", app.IdentificationTitle());
    EXPECT_TRUE(app.InitializeEx());
    EXPECT_EQ(CWinAppEx::GetAppDirectory() + "test_framework", app.IdentificationTitle());
}

}  // namespace
