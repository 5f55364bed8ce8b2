// The e-mail command through the window that the real start-up builds, with
// Debian's own xdg-email and mail programs that record what they were handed.
#include "MainWindowTestSupport.h"

#include "app/model/CProjectData.h"
#include "app/reports/CReportCommands.h"
#include "app/ui/CChooseGraphs.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CommandIds.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "platform/mapi/CMailSession.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/MailRecorder.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDialog>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using zb::test::ScopedEnvironmentVariable;

constexpr const char* kSendFailed = "Errors occured during the sending of the email.\nCannot send the message.";

// Runs the event loop until the condition holds or the tests' deadline passes.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + zb::test::kStateDeadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteScript(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all);
}

// A saved project whose selected meter "ZB 25 S" is opened in the window.
class MailCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zb::test::RegisterModules(); }

    void SetUp() override
    {
        ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string()));
        TestApp().SetCommandLine({(zb::test::SourceDir() / "tests/app/data/handwritten.zbt").string()});
        ASSERT_TRUE(TestApp().InitInstance());
        m_frame = TestApp().MainFrame();
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override
    {
        CChooseGraphs::SetRunner(m_runner);
        if (TestApp().MainFrame())
            TestApp().ExitInstance();
        TestApp().SetCommandLine({});
    }

    void SendEmail()
    {
        m_boxes.boxes.clear();
        m_frame->OnCommand(ID_TOOLBAR_EMAIL);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.boxes)
            texts.push_back(box.text);
        return texts;
    }

    CMainFrame* m_frame = nullptr;
    const fs::path m_folder = zb::test::MakeTempDir("mail");
    CChooseGraphs::Runner m_runner =
        CChooseGraphs::SetRunner([](CChooseGraphs&) { return static_cast<int>(QDialog::Accepted); });
    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

// Without a mail program, xdg-email would hand the message to a text-mode
// browser with no terminal: the command says so before it starts anything.
TEST_F(MailCommandTest, WithoutAMailProgramTheCommandSaysSo)
{
    // xdg-email splits its folders, $BROWSER and an Exec line at blanks: the
    // desktop's folders and programs lie where no blank is.
    const fs::path programs = zb::test::MakeTempDirInTmp();
    const fs::path config = programs / "config";
    const fs::path data = programs / "data";
    fs::create_directories(config);
    fs::create_directories(data / "applications");
    ScopedEnvironmentVariable launcher(CMailSession::kLauncherVariable, std::nullopt);
    ScopedEnvironmentVariable path("PATH", "/usr/bin:/bin");
    ScopedEnvironmentVariable mailer("MAILER", std::nullopt);
    ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "X-Generic");
    ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", config.string());
    ScopedEnvironmentVariable configDirs("XDG_CONFIG_DIRS", config.string());
    ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", data.string());
    ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", data.string());
    ScopedEnvironmentVariable browser("BROWSER", (programs / "browser").string());
    // xdg-open asks the desktop's handler only on a display; it is never opened.
    ScopedEnvironmentVariable display("DISPLAY", ":2147483647");
    WriteScript(programs / "browser", "touch '" + (m_folder / "browser-started").string() + "'\n");

    const std::string list = "[Default Applications]\nx-scheme-handler/mailto=mailer.desktop\n";
    const struct {
        const char* name;
        bool handlerListed;
        bool desktopFile;
    } cases[] = {{"no handler", false, false}, {"a handler whose desktop file is gone", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(config / "mimeapps.list");
        if (c.handlerListed)
            std::ofstream(config / "mimeapps.list") << list;
        SendEmail();
        EXPECT_THAT(BoxTexts(), ElementsAre("No email client was found.\nSending of emails is not possible."));
        EXPECT_FALSE(fs::exists(m_folder / "browser-started"));
    }

    // A handler set up while the program runs: its desktop file's program gets the message.
    const fs::path recorder = programs / "handler";
    // Written under another name and renamed: a record that is there is whole.
    WriteScript(recorder,
                "printf '%s' \"$1\" > '" + (m_folder / "mailto.partial").string() + "'\nmv '" +
                    (m_folder / "mailto.partial").string() + "' '" + (m_folder / "mailto").string() + "'\n");
    std::ofstream(data / "applications/mailer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Mailer\nExec=" << recorder.string()
        << " %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(config / "mimeapps.list") << list;
    SendEmail();
    EXPECT_TRUE(m_boxes.boxes.empty()) << BoxTexts().front();
    const auto mailto = zb::test::TakeRecordedMailto(m_folder);
    ASSERT_TRUE(mailto);
    EXPECT_EQ(mailto->Values("attach").size(), 2u);
    EXPECT_FALSE(fs::exists(m_folder / "browser-started"));
}

// Looking for the mail program runs xdg-mime, which is slow: a start does
// not, the e-mail command does, each time it runs.
TEST_F(MailCommandTest, TheMailProgramIsLookedForByTheCommandNotByTheStart)
{
    TestApp().ExitInstance();
    const fs::path bin = m_folder / "bin";
    const fs::path asked = m_folder / "xdg-mime-asked";
    fs::create_directories(bin);
    WriteScript(bin / "xdg-mime", "echo \"$*\" >> '" + asked.string() + "'\nexit 1\n");
    ScopedEnvironmentVariable launcher(CMailSession::kLauncherVariable, std::nullopt);
    ScopedEnvironmentVariable mailer("MAILER", std::nullopt);
    ScopedEnvironmentVariable path("PATH", bin.string() + ":/usr/bin:/bin");
    ASSERT_TRUE(TestApp().InitInstance());
    m_frame = TestApp().MainFrame();
    ASSERT_NE(m_frame, nullptr);
    EXPECT_FALSE(fs::exists(asked));

    std::string queries;
    for (int command = 0; command < 2; ++command) {
        SendEmail();
        EXPECT_THAT(BoxTexts(), ElementsAre("No email client was found.\nSending of emails is not possible."));
        queries += "query default x-scheme-handler/mailto\n";
        EXPECT_EQ(zb::test::ReadWholeFile(asked), queries);
    }
}

// A mail program that keeps its launcher open past the wait hands the
// message over; when it ends with an error after all, the user is told, and
// its process is reaped.
TEST_F(MailCommandTest, AMailProgramThatFailsLaterIsToldAndLeavesNoZombie)
{
    const fs::path launcher = m_folder / "xdg-email";
    WriteScript(launcher,
                "echo $$ > '" + (m_folder / "pid.tmp").string() + "'\nmv '" + (m_folder / "pid.tmp").string() + "' '" +
                    (m_folder / "pid").string() + "'\nwhile [ ! -e '" + (m_folder / "release").string() +
                    "' ]; do sleep 0.05; done\nexit 3\n");
    ScopedEnvironmentVariable chosen(CMailSession::kLauncherVariable, launcher.string());
    m_frame->ReportCommands().MailSession().SetWaitTime(std::chrono::milliseconds(0));
    SendEmail();
    EXPECT_TRUE(m_boxes.boxes.empty()) << BoxTexts().front();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_folder / "pid"); }));
    const std::string pid = zb::test::ReadWholeFile(m_folder / "pid").substr(0, 10);
    const fs::path process = "/proc/" + std::to_string(std::stoi(pid));
    EXPECT_TRUE(m_boxes.boxes.empty());

    std::ofstream(m_folder / "release") << "";
    ASSERT_TRUE(WaitFor([&] { return !m_boxes.boxes.empty(); }));
    EXPECT_THAT(BoxTexts(), ElementsAre(kSendFailed));
    EXPECT_FALSE(fs::exists(process));  // reaped, not a zombie
}

// Under a temporary folder whose name holds backslashes, both attachments
// reach the mail program whole, and they stay after the program has ended
// for a mail program that reads them only when the user sends.
TEST_F(MailCommandTest, AttachmentsReachTheMailProgramAndOutliveTheProgram)
{
    const fs::path tmp = m_folder / "a\\cb\\x41";
    fs::create_directories(tmp);
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    zb::test::RealXdgEmail xdgEmail(m_folder, 0);
    SendEmail();
    EXPECT_TRUE(m_boxes.boxes.empty()) << BoxTexts().front();
    const auto mailto = zb::test::TakeRecordedMailto(m_folder);
    ASSERT_TRUE(mailto);
    EXPECT_THAT(Names(m_folder / "attached"), ElementsAre("Zentrobalt.pdf", "Zentrobalt.zbt"));
    EXPECT_EQ(
        zb::test::RunProgram({"/usr/bin/qpdf", "--check", (m_folder / "attached/Zentrobalt.pdf").string()}).exitCode,
        0);
    const auto attached = mailto->Values("attach");
    ASSERT_EQ(attached.size(), 2u);

    TestApp().ExitInstance();
    for (const std::string& file : attached)
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

// When the project cannot be written to the temporary folder, the message
// says so instead of blaming the sending.
TEST_F(MailCommandTest, AProjectThatCannotBeWrittenIsTold)
{
    ScopedEnvironmentVariable launcher(CMailSession::kLauncherVariable,
                                       zb::test::WriteRecordingLauncher(m_folder, 0).string());
    ScopedEnvironmentVariable tmpdir("TMPDIR", (m_folder / "missing").string());
    SendEmail();
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to save data."));
    EXPECT_FALSE(fs::exists(m_folder / "argv"));
}

}  // namespace
