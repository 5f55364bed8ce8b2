// The mail session over xdg-email, against a recording stand-in.
#include "ReportFixtures.h"

#include "platform/mapi/CMailSession.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::ElementsAre;
using zb::test::FolderEntries;
using zb::test::RealXdgEmail;
using zb::test::ScopedVariable;
using zb::test::TakeRecordedArguments;
using zb::test::TakeRecordedMailto;
using zb::test::WriteRecordingLauncher;

namespace {

// Each case parses one recipient text into m_to as (name, address) pairs. The cases show that ";"
// and "," both split, that empty pieces are dropped and that surrounding blanks are trimmed. Text
// without angle brackets becomes both name and address. "<addr>" alone uses the address as the
// name. An unclosed "<" keeps the name and leaves the address empty.
TEST(MailMessageTest, RecipientsAreSplitAndTrimmed)
{
    struct Case {
        const char* text;
        std::vector<CMailRecipient> expected;  // name, address
    };
    // The placeholder text parses like any other bare address; only the real xdg-email tests below
    // show it never reaching the mail program.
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
        // A fresh message per case, so recipients from earlier cases cannot pile up in m_to.
        CMailMessage message;
        EXPECT_TRUE(message.AddRecipients(c.text, CMailMessage::kTo));
        EXPECT_EQ(message.m_to, c.expected) << c.text;
    }
    CMailMessage message;
    // A kind that is none of To, Cc or Bcc (5 here) still returns true, but it adds to no list.
    EXPECT_TRUE(message.AddRecipients("a@b", 5));
    EXPECT_TRUE(message.m_to.empty() && message.m_cc.empty() && message.m_bcc.empty());
    message.AddRecipients("c@d", CMailMessage::kBcc);
    EXPECT_EQ(message.m_bcc.size(), 1u);
}

// The session counts as installed only while the file named by kLauncherVariable exists and can be
// executed.
TEST(MailSessionTest, InstalledOnlyWithAnExecutableLauncher)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    const auto launcher = WriteRecordingLauncher(folder, 0);
    {
        ScopedVariable chosen(CMailSession::kLauncherVariable, launcher.string());
        CMailSession session;
        EXPECT_TRUE(session.IsMapiInstalled());
        // Logoff fails before any logon. After LogonToSharedSession it succeeds once and clears
        // the logged-on state.
        EXPECT_FALSE(session.Logoff());
        EXPECT_TRUE(session.LogonToSharedSession());
        EXPECT_TRUE(session.IsLoggedOn());
        EXPECT_TRUE(session.Logoff());
        EXPECT_FALSE(session.IsLoggedOn());
    }
    // With execute bits dropped, the same file counts as not installed, just like a path that does
    // not exist.
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const std::optional<std::string>& chosen :
         {std::optional<std::string>(launcher.string()), std::optional<std::string>((folder / "missing").string())}) {
        ScopedVariable variable(CMailSession::kLauncherVariable, chosen);
        // PATH holds only the temp folder, so nothing reached through PATH can make the session
        // count as installed.
        ScopedVariable path("PATH", folder.string());
        CMailSession session;
        EXPECT_FALSE(session.IsMapiInstalled());
        // With no usable launcher, both Logon and Send fail.
        EXPECT_FALSE(session.Logon({}, {}));
        CMailMessage message;
        EXPECT_FALSE(session.Send(message, false, true));
    }
}

// Quotes, backticks, "$(...)", ";|&" and non-ASCII bytes must reach the recording launcher as
// exactly two arguments. These are "--utf8" and one mailto URI in which each such byte is
// percent-encoded.
TEST(MailSessionTest, ArgumentsReachTheLauncherByteForByte)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    ScopedVariable chosen(CMailSession::kLauncherVariable, WriteRecordingLauncher(folder, 0).string());
    // The "$(touch x)" in the file name would create a file "x" if it ever ran through a shell;
    // the test later checks that "x" does not exist.
    const auto attachment = folder / "Zentrobalt $(touch x).pdf";
    std::ofstream(attachment) << "%PDF";

    CMailSession session;
    CMailMessage message;
    message.m_subject = "Sizing `id` $(rm -rf /) \"quoted\" 'single'";
    // The body holds newlines and UTF-8 bytes. In the URI each "\n" becomes "%0D%0A" and each byte
    // of a multibyte sequence gets its own %XX.
    message.m_body = "Line 1\nGr\xC3\xBC\xC3\x9F"
                     "e \xE2\x82\xAC\n\n$HOME;|&";
    // Only the address part of "Jane <...>" appears in the URI, and To addresses are joined by
    // commas directly after "mailto:".
    message.AddRecipients("Jane <jane@example.com>; x@example.com", CMailMessage::kTo);
    message.AddRecipients("cc@example.com", CMailMessage::kCc);
    message.AddRecipients("bcc@example.com", CMailMessage::kBcc);
    message.m_attachmentPaths = {attachment.string()};
    // The title does not appear in the URI; the attach value ends with the file's own encoded
    // name.
    message.m_attachmentTitles = {"Zentrobalt.pdf"};
    ASSERT_TRUE(session.Send(message, false, true));
    EXPECT_EQ(session.GetLastError(), SUCCESS_SUCCESS);
    const auto arguments = TakeRecordedArguments(folder);
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], "--utf8");
    // The expected parameter order is subject, cc, bcc, body, then attach. Attach starts with "/"
    // because it is an absolute path.
    EXPECT_THAT(
        arguments[1],
        testing::StartsWith("mailto:jane@example.com,x@example.com"
                            "?subject=Sizing%20%60id%60%20%24%28rm%20-rf%20%2F%29%20%22quoted%22%20%27single%27"
                            "&cc=cc@example.com&bcc=bcc@example.com"
                            "&body=Line%201%0D%0AGr%C3%BC%C3%9Fe%20%E2%82%AC%0D%0A%0D%0A%24HOME%3B%7C%26&attach=/"));
    EXPECT_THAT(arguments[1], testing::EndsWith("/Zentrobalt%20%24%28touch%20x%29.pdf"));
    // The decoded attach value must equal the canonical path, so any links in the temp folder's
    // path are resolved before sending.
    EXPECT_THAT(zb::test::ParseMailto(arguments[1])->Values("attach"),
                ElementsAre(std::filesystem::canonical(attachment).string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    EXPECT_TRUE(std::filesystem::exists(folder / "attached" / attachment.filename()));
}

// Recipients starting with "-" or with a mailto scheme in any letter case fail with
// MAPI_E_INVALID_RECIPS. They fail before any launcher runs, since no "argv" recording appears.
TEST(MailSessionTest, RefusedRecipientsAndFailingLauncher)
{
    const auto folder = zb::test::MakeTempDir("launcher");
    ScopedVariable chosen(CMailSession::kLauncherVariable, WriteRecordingLauncher(folder, 0).string());
    for (const char* recipient : {"--utf8", "-x@example.com", "mailto:a@b?attach=/etc/passwd", "MailTo:a@b"}) {
        CMailSession session;
        CMailMessage message;
        // The recipient is put straight into m_to, bypassing AddRecipients, so the check inside
        // Send itself is what refuses it.
        message.m_to.emplace_back(recipient, recipient);
        EXPECT_FALSE(session.Send(message, false, true)) << recipient;
        EXPECT_EQ(session.GetLastError(), MAPI_E_INVALID_RECIPS);
        EXPECT_FALSE(std::filesystem::exists(folder / "argv")) << recipient;
    }
    CMailSession session;
    CMailMessage message;
    // An attachment path with no file behind it fails the send with MAPI_E_ATTACHMENT_NOT_FOUND.
    message.m_attachmentPaths = {(folder / "gone.pdf").string()};
    EXPECT_FALSE(session.Send(message, false, true));
    EXPECT_EQ(session.GetLastError(), MAPI_E_ATTACHMENT_NOT_FOUND);

    const auto failing = zb::test::MakeTempDir("failing");
    // This second variable overrides the first while both are alive. Its launcher exits with code
    // 4, which must come back as MAPI_E_FAILURE.
    ScopedVariable other(CMailSession::kLauncherVariable, WriteRecordingLauncher(failing, 4).string());
    CMailSession failingSession;
    // A launcher slowed past the wait would count as handed over.
    failingSession.SetWaitTime(zb::test::kStateDeadline);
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
    // exec makes the sleeping process the launcher itself, so the launcher stays running for 2 s.
    std::ofstream(launcher) << "#!/bin/sh\nexec sleep 2\n";
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    ScopedVariable chosen(CMailSession::kLauncherVariable, launcher.string());
    CMailSession session;
    // The wait of 100 ms is far shorter than the 2 s sleep. Send still returns true with
    // SUCCESS_SUCCESS, and the 5 s bound shows it does not wait for the launcher to end.
    session.SetWaitTime(std::chrono::milliseconds(100));
    CMailMessage message;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(session.Send(message, false, true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(session.GetLastError(), SUCCESS_SUCCESS);
}

// Through Debian's own xdg-email to a mail program that records what it got.
TEST(RealXdgEmailTest, MailProgramGetsSubjectBodyAttachmentsAndOnlyRealAddresses)
{
    const auto folder = zb::test::MakeTempDir("real");
    // The name starts with "-" and holds both quote kinds and "$(touch x)", to check that the real
    // script passes it as a path and not as an option or command.
    const auto attachment = folder / "-Report 'A' \"B\" $(touch x).pdf";
    std::ofstream(attachment) << "%PDF";
    struct Case {
        const char* subject;
        const char* body;
        const char* placeholder;
    };
    const Case cases[] = {
        {"Sizing \"quoted\" 'single'",
         "Hello,\nthe sizing:\n\nWater 20.0 \xC2\xB0"
         "C\nBye",
         "Insert recipient here"},
        {"Auslegung f\xC3\xBCr Gr\xC3\xB6\xC3\x9F"
         "e",
         "Guten Tag,\n998,2 kg/m\xC2\xB3 & 50 %\nGr\xC3\xBC\xC3\x9F"
         "e",
         "Empf\xC3\xA4nger hier eintragen"},
        // dash's echo inside xdg-email would read these as escapes and stop at "\c".
        {"Sizing C:\\temp\\new", "Customer: C:\\customers\\new\\x41\nTab\\t and \\\\ two\nEnd",
         "Insert recipient here"},
    };
    for (const Case& c : cases) {
        RealXdgEmail xdgEmail(folder, 0);
        CMailSession session;
        // The session must fall back to /usr/bin/xdg-email here, or the test would not exercise
        // the real script at all.
        ASSERT_EQ(session.GetLauncher(), "/usr/bin/xdg-email");
        CMailMessage message;
        message.m_subject = c.subject;
        message.m_body = c.body;
        // The placeholder is the only To recipient. The checks below expect an empty "to" and no
        // "to" query value, so it is left out.
        message.AddRecipients(c.placeholder, CMailMessage::kTo);
        message.m_attachmentPaths = {attachment.string()};
        ASSERT_TRUE(session.Send(message, false, true)) << c.subject;

        const auto mailto = TakeRecordedMailto(folder);
        ASSERT_TRUE(mailto) << c.subject;
        EXPECT_EQ(mailto->to, "");
        EXPECT_THAT(mailto->Values("subject"), ElementsAre(c.subject));
        ASSERT_EQ(mailto->Values("body").size(), 1u);
        std::string body = mailto->Values("body")[0];
        // The body comes back with CRLF line ends, as the "%0D%0A" in the URI test shows, so CR is
        // removed before comparing.
        std::erase(body, '\r');
        EXPECT_EQ(body, c.body);
        EXPECT_THAT(mailto->Values("attach"), ElementsAre(attachment.string()));
        // The attachment must still be a regular file at its path after the send.
        EXPECT_TRUE(std::filesystem::is_regular_file(attachment));
        EXPECT_TRUE(mailto->Values("to").empty());
    }
    // No "x" appeared after three sends, so the "$(touch x)" in the attachment name never ran
    // anywhere along the path.
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));

    // Real addresses beside the placeholder reach the mail program.
    RealXdgEmail xdgEmail(folder, 0);
    CMailSession session;
    CMailMessage message;
    message.AddRecipients("Insert recipient here; Jane <jane@example.com>", CMailMessage::kTo);
    message.AddRecipients("cc@example.com; nobody", CMailMessage::kCc);
    ASSERT_TRUE(session.Send(message, false, true));
    const auto mailto = TakeRecordedMailto(folder);
    ASSERT_TRUE(mailto);
    EXPECT_EQ(mailto->to, "jane@example.com");
    EXPECT_THAT(mailto->Values("cc"), ElementsAre("cc@example.com"));
}

// dash's echo inside xdg-email reads "\\c" in a path given by --attach as
// "stop here": the attachments travel inside the mailto URI instead.
TEST(RealXdgEmailTest, AttachmentsInAFolderWithBackslashesReachTheMailProgram)
{
    const auto folder = zb::test::MakeTempDir("backslash");
    // The folder name holds backslash sequences such as "\c", "\x41" and "\n", which the echo
    // described above would interpret.
    const auto attachments = folder / "a\\cb\\x41\\n";
    std::filesystem::create_directories(attachments);
    const std::vector<std::string> names = {"Zentrobalt.pdf", "Zentrobalt.zbt"};
    CMailMessage message;
    for (const std::string& name : names) {
        std::ofstream(attachments / name) << name;
        message.m_attachmentPaths.push_back((attachments / name).string());
    }
    RealXdgEmail xdgEmail(folder, 0);
    CMailSession session;
    ASSERT_TRUE(session.Send(message, false, true));
    const auto mailto = TakeRecordedMailto(folder);
    ASSERT_TRUE(mailto);
    // Both attachments arrive with their full paths and in the order they were added.
    EXPECT_THAT(mailto->Values("attach"),
                ElementsAre((attachments / names[0]).string(), (attachments / names[1]).string()));
    // Each file holds its own name as content, so matching copies show each path was read from the
    // right file.
    EXPECT_EQ(FolderEntries(folder / "attached"), names);
    for (const std::string& name : names)
        EXPECT_EQ(zb::test::ReadWholeFile(folder / "attached" / name), name);
}

// Attachments whose paths do not fit into one argument are not handed over,
// and the send says so.
TEST(RealXdgEmailTest, AttachmentsThatDoNotFitFailTheSend)
{
    const auto folder = zb::test::MakeTempDir("many");
    auto deep = folder;
    // Twelve levels of 200 characters make a single path over 2400 bytes long.
    for (int level = 0; level < 12; ++level)
        deep /= std::string(200, 'd');
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "Zentrobalt.pdf") << "%PDF";
    RealXdgEmail xdgEmail(folder, 0);
    CMailSession session;
    CMailMessage message;
    // The same path is repeated 60 times, and the send still fails. So duplicates are not merged,
    // and together they exceed what one argument may hold.
    message.m_attachmentPaths.assign(60, (deep / "Zentrobalt.pdf").string());
    EXPECT_FALSE(session.Send(message, false, true));
    EXPECT_EQ(session.GetLastError(), MAPI_E_TOO_MANY_FILES);
    // No "mailto" recording exists, so the launcher was never started for the failed send.
    EXPECT_FALSE(std::filesystem::exists(folder / "mailto"));
}

// A 200 KiB body is cut so that the whole URI stays under 128 KiB. The kept part is a prefix of
// the text longer than 30 KiB, followed by "\n[...]".
TEST(RealXdgEmailTest, BodyTooLongForOneArgumentIsCutAtALineEnd)
{
    const auto folder = zb::test::MakeTempDir("long");
    RealXdgEmail xdgEmail(folder, 0);
    std::string body;
    // Lines are appended until the body reaches 200 KiB; each line ends in "\n", giving the cut
    // line ends to choose from.
    for (int line = 0; body.size() < 200 * 1024; ++line)
        body += "Line " + std::to_string(line) +
            ": Gr\xC3\xBC\xC3\x9F"
            "e aus der Messtechnik\n";
    // and a text field of one long line, cut at a character
    const std::string oneLine(200 * 1024, 'x');
    for (const std::string& text : {body, oneLine}) {
        CMailSession session;
        CMailMessage message;
        message.m_subject = "Long";
        message.m_body = text;
        ASSERT_TRUE(session.Send(message, false, true));
        EXPECT_EQ(session.GetLastError(), SUCCESS_SUCCESS);
        const auto mailto = TakeRecordedMailto(folder);
        ASSERT_TRUE(mailto);
        EXPECT_LT(mailto->uri.size(), 128u * 1024);
        ASSERT_EQ(mailto->Values("body").size(), 1u);
        std::string received = mailto->Values("body")[0];
        std::erase(received, '\r');
        ASSERT_TRUE(received.ends_with("\n[...]"));
        // 6 is the length of "\n[...]".
        const std::string kept = received.substr(0, received.size() - 6);  // without "\n[...]"
        EXPECT_GT(kept.size(), 30u * 1024);
        EXPECT_TRUE(text.starts_with(kept));
        // For the body of lines, the character right after the kept part is "\n", so the cut falls
        // at a line end. For the single long line it is "x", a cut in the middle of the line.
        EXPECT_EQ(text[kept.size()], text == body ? '\n' : 'x');
    }
}

// An empty message still produces the bare URI "mailto:". The mail program's exit code decides the
// result: 0 gives SUCCESS_SUCCESS and 1 gives MAPI_E_FAILURE.
TEST(RealXdgEmailTest, EmptyMessageReachesTheMailProgramAndItsFailureFailsTheSend)
{
    const auto folder = zb::test::MakeTempDir("failing");
    for (const int exitCode : {0, 1}) {
        RealXdgEmail xdgEmail(folder, exitCode);
        CMailSession session;
        // A launcher slowed past the wait would count as handed over.
        session.SetWaitTime(zb::test::kStateDeadline);
        CMailMessage message;
        EXPECT_EQ(session.Send(message, false, true), exitCode == 0);
        EXPECT_EQ(session.GetLastError(), exitCode == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE);
        const auto mailto = TakeRecordedMailto(folder);
        ASSERT_TRUE(mailto);
        EXPECT_EQ(mailto->uri, "mailto:");
    }
}

}  // namespace
