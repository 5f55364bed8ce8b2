#include "framework/CWinAppEx.h"

#include "framework/FrameworkTestApplication.h"
#include "platform/paths/ProgramPaths.h"

#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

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

}  // namespace
