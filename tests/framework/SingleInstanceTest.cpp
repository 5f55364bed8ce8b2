#include "framework/CWinAppEx.h"

#include "common/logging/TraceLog.h"
#include "framework/FrameworkTestApplication.h"
#include "framework/InstanceChannel.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "platform/paths/ProgramPaths.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kReceiverVariable[] = "ZB_RUN_INSTANCE_RECEIVER";

// The running instance, started by the test below as a second process of
// this program: a minimised main window that answers the check, reports
// "ready <window id>" and then "restored" once it has been brought back.
TEST(SingleInstanceReceiver, AnswersTheCheck)
{
    if (qEnvironmentVariableIsEmpty(kReceiverVariable))
        GTEST_SKIP() << "runs only as the second process of SingleInstance.*";
    // Both instances run in one session: the sender's runtime folder.
    qputenv("XDG_RUNTIME_DIR", qgetenv(kReceiverVariable));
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
            QCoreApplication::exit(0);
        }
    });
    poll.start(20);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(0, QCoreApplication::exec());
    app.SetMainWindow(nullptr);
}

TEST(SingleInstance, FindsTheRunningInstanceAndBringsItForward)
{
    QProcess receiver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kReceiverVariable, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    receiver.setProcessEnvironment(environment);
    receiver.start(QString::fromStdString(zb::ExecutablePath()),
                   {QStringLiteral("--gtest_filter=SingleInstanceReceiver.*")});
    ASSERT_TRUE(receiver.waitForStarted());
    QByteArray output;
    while (!output.contains("ready ") || !output.endsWith('\n')) {
        ASSERT_TRUE(receiver.waitForReadyRead(20000)) << output.constData();
        output += receiver.readAllStandardOutput();
    }
    const qsizetype at = output.indexOf("ready ") + 6;
    const uint64_t receiverWindow = output.mid(at, output.indexOf('\n', at) - at).toULongLong();
    ASSERT_NE(0u, receiverWindow);

    CWinAppEx& app = zb::test::App();
    EXPECT_EQ(receiverWindow, app.FindOtherInstance(false));
    EXPECT_EQ(CWinAppEx::GetAppDirectory() + "test_framework", app.IdentificationTitle());
    ASSERT_TRUE(receiver.waitForFinished(20000));
    output += receiver.readAllStandardOutput();
    EXPECT_TRUE(output.contains("restored")) << output.constData();
    EXPECT_EQ(0, receiver.exitCode()) << output.constData();
}

// Without a runtime folder the socket goes into the user's own folder in the
// temporary folder, never into a folder that others may enter.
TEST(SingleInstance, ChannelWithoutRuntimeFolderIsInTheUsersPrivateFolder)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    zb::test::ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    zb::test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::filesystem::path own = tmp / ("zentrobalt-runtime-" + std::to_string(::getuid()));

    const QString name = zb::InstanceChannel::NameFor("title");
    EXPECT_TRUE(name.startsWith(QString::fromStdString(own.string()) + "/zentrobalt-instance-")) << name.toStdString();
    zb::InstanceChannel channel;
    EXPECT_TRUE(channel.Listen(name, [] { return uint64_t{7}; }));
    EXPECT_TRUE(std::filesystem::exists(name.toStdString()));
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
