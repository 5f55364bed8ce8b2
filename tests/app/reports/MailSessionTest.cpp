// The mail session over xdg-email, against a recording stand-in.
#include "ReportFixtures.h"

#include "platform/mapi/CMailSession.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::ElementsAre;
using zb::test::RecordedArguments;
using zb::test::ScopedVariable;
using zb::test::WriteRecordingLauncher;

namespace {

TEST(MailMessageTest, RecipientsAreSplitAndTrimmed)
{
    struct Case {
        const char* text;
        std::vector<CMailRecipient> expected;  // name, address
    };
    const Case cases[] = {
        {"a;;b", {{"a", "a"}, {"b", "b"}}},
        {"Jane Roe <jane@example.com>; joe@example.com",
         {{"Jane Roe", "jane@example.com"}, {"joe@example.com", "joe@example.com"}}},
        {"Jane <jane@example.com", {{"Jane", ""}}},
        {"  <only@example.com>  ", {{"only@example.com", "only@example.com"}}},
        {"Insert recipient here", {{"Insert recipient here", "Insert recipient here"}}},
        {"x,y;z", {{"x", "x"}, {"y", "y"}, {"z", "z"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CMailMessage message;
        EXPECT_TRUE(message.AddRecipients(c.text, CMailMessage::kTo));
        EXPECT_EQ(message.m_to, c.expected) << c.text;
    }
    CMailMessage message;
    EXPECT_TRUE(message.AddRecipients("a@b", 5));
    EXPECT_TRUE(message.m_to.empty() && message.m_cc.empty() && message.m_bcc.empty());
    message.AddRecipients("c@d", CMailMessage::kBcc);
    EXPECT_EQ(message.m_bcc.size(), 1u);
}

TEST(MailSessionTest, InstalledOnlyWithAnExecutableLauncher)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    const auto launcher = WriteRecordingLauncher(folder, 0);
    {
        ScopedVariable chosen(CMailSession::kLauncherVariable, launcher.string());
        CMailSession session;
        EXPECT_TRUE(session.IsMapiInstalled());
        EXPECT_FALSE(session.Logoff());
        EXPECT_TRUE(session.LogonToSharedSession());
        EXPECT_TRUE(session.IsLoggedOn());
        EXPECT_TRUE(session.Logoff());
        EXPECT_FALSE(session.IsLoggedOn());
    }
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const std::optional<std::string>& chosen : {std::optional<std::string>(launcher.string()),
                                                     std::optional<std::string>((folder / "missing").string())}) {
        ScopedVariable variable(CMailSession::kLauncherVariable, chosen);
        ScopedVariable path("PATH", folder.string());
        CMailSession session;
        EXPECT_FALSE(session.IsMapiInstalled());
        EXPECT_FALSE(session.Logon({}, {}));
        CMailMessage message;
        EXPECT_FALSE(session.Send(message, false, true));
    }
}

TEST(MailSessionTest, ArgumentsReachTheLauncherByteForByte)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    ScopedVariable chosen(CMailSession::kLauncherVariable, WriteRecordingLauncher(folder, 0).string());
    const auto attachment = folder / "Zentrobalt $(touch x).pdf";
    std::ofstream(attachment) << "%PDF";

    CMailSession session;
    CMailMessage message;
    message.m_subject = "Sizing `id` $(rm -rf /) \"quoted\" 'single'";
    message.m_body = "Line 1\nGr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC\n\n$HOME;|&";
    message.AddRecipients("Jane <jane@example.com>; x@example.com", CMailMessage::kTo);
    message.AddRecipients("cc@example.com", CMailMessage::kCc);
    message.AddRecipients("bcc@example.com", CMailMessage::kBcc);
    message.m_attachmentPaths = {attachment.string()};
    message.m_attachmentTitles = {"Zentrobalt.pdf"};
    ASSERT_TRUE(session.Send(message, false, true));
    EXPECT_EQ(session.GetLastError(), SUCCESS_SUCCESS);
    EXPECT_THAT(RecordedArguments(folder),
                ElementsAre("--utf8", "--subject", message.m_subject, "--body", message.m_body, "--cc",
                            "cc@example.com", "--bcc", "bcc@example.com", "--attach", attachment.string(),
                            "jane@example.com", "x@example.com"));
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    EXPECT_TRUE(std::filesystem::exists(folder / "attached" / attachment.filename()));
}

TEST(MailSessionTest, RefusedRecipientsAndFailingLauncher)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    ScopedVariable chosen(CMailSession::kLauncherVariable, WriteRecordingLauncher(folder, 0).string());
    for (const char* recipient : {"--utf8", "-x@example.com", "mailto:a@b?attach=/etc/passwd", "MailTo:a@b"}) {
        CMailSession session;
        CMailMessage message;
        message.m_to.emplace_back(recipient, recipient);
        EXPECT_FALSE(session.Send(message, false, true)) << recipient;
        EXPECT_EQ(session.GetLastError(), MAPI_E_INVALID_RECIPS);
        EXPECT_FALSE(std::filesystem::exists(folder / "argv")) << recipient;
    }
    CMailSession session;
    CMailMessage message;
    message.m_attachmentPaths = {(folder / "gone.pdf").string()};
    EXPECT_FALSE(session.Send(message, false, true));
    EXPECT_EQ(session.GetLastError(), MAPI_E_ATTACHMENT_NOT_FOUND);

    const auto failing = zb::test::MakeTempDir("failing");
    ScopedVariable other(CMailSession::kLauncherVariable, WriteRecordingLauncher(failing, 4).string());
    CMailSession failingSession;
    CMailMessage plain;
    EXPECT_FALSE(failingSession.Send(plain, false, true));
    EXPECT_EQ(failingSession.GetLastError(), MAPI_E_FAILURE);
}

TEST(MailSessionTest, LauncherStillRunningHandsTheMessageOver)
{
    // A mail program that keeps its launcher waiting until the message is
    // sent: the wait ends at its bound and the message counts as handed over.
    const auto folder = zb::test::MakeTempDir("waiting");
    const auto launcher = folder / "xdg-email";
    std::ofstream(launcher) << "#!/bin/sh\nexec sleep 2\n";
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    ScopedVariable chosen(CMailSession::kLauncherVariable, launcher.string());
    CMailSession session;
    session.SetWaitTime(std::chrono::milliseconds(100));
    CMailMessage message;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(session.Send(message, false, true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(session.GetLastError(), SUCCESS_SUCCESS);
}

}  // namespace
