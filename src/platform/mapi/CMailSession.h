#pragma once
// The user's e-mail program as a Simple MAPI session.
//
// This platform has no MAPI library: the desktop's xdg-email takes its
// place. It counts as installed when the launcher is executable: xdg-email
// on PATH with a mail program for it to start (zb::HasMailProgram), or the
// program named by ZENTROBALT_EMAIL_LAUNCHER. Logging on and
// off only marks the session. Send runs the launcher without a shell,
//   launcher --utf8 mailto:[To,...]?[subject=S][&cc=A]...[&bcc=A]...[&body=B][&attach=F]...
// and waits a bounded time: an exit code of 0, or a launcher still running
// (the mail program keeps it open), hands the message over; any other code
// is a failure. A launcher left running is reaped by ReapEndedLaunchers,
// which tells whether it failed after all. The mail program reads the
// attachments later, so the caller keeps them on disk.
//
// The message travels as one percent-encoded mailto URI, which xdg-email
// hands on unchanged; the attachments' full paths go in it as xdg-email's own
// --attach would put them (attachments that do not fit fail). An empty subject or body is left out. Only recipients
// with an address (an "@") are named; the user adds the others in the mail
// program. Linux limits one argument to 128 KiB: a body that would not fit is
// cut after a whole line and ends in a "[...]" line.
//
// Failures keep a Simple MAPI code as the last error; nothing shows a message.
#include "platform/mapi/CMailMessage.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Simple MAPI result codes used here.
constexpr std::uint32_t SUCCESS_SUCCESS = 0;
constexpr std::uint32_t MAPI_USER_ABORT = 1;
constexpr std::uint32_t MAPI_E_FAILURE = 2;
constexpr std::uint32_t MAPI_E_LOGIN_FAILURE = 3;
constexpr std::uint32_t MAPI_E_TOO_MANY_FILES = 9;
constexpr std::uint32_t MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr std::uint32_t MAPI_E_UNKNOWN_RECIPIENT = 14;
constexpr std::uint32_t MAPI_E_INVALID_RECIPS = 25;
constexpr std::uint32_t MAPI_E_NOT_SUPPORTED = 26;

class CMailSession {
public:
    // The environment variable that names another launcher (tests).
    static constexpr const char* kLauncherVariable = "ZENTROBALT_EMAIL_LAUNCHER";

    CMailSession();
    virtual ~CMailSession();
    CMailSession(const CMailSession&) = delete;
    CMailSession& operator=(const CMailSession&) = delete;

    // Looks for the launcher and its mail program; false when there is none.
    bool LoadMapi();
    void UnloadMapi() { m_launcher.clear(); }

    bool IsMapiInstalled() const { return !m_launcher.empty(); }
    bool IsLoggedOn() const { return m_session != 0; }
    std::uint32_t GetLastError() const { return m_lastError; }
    const std::string& GetLauncher() const { return m_launcher; }

    // The parent window plays no part here: xdg-email opens its own.
    bool Logon(const std::string& profileName, const std::string& password, void* parentWindow = nullptr);
    bool LogonToSharedSession();
    bool Logoff();

    // A name with an "@" resolves to itself; there is no address book.
    bool ResolveName(const std::string& name, CMailRecipient& result);

    bool Send(CMailMessage& message, bool resolveNames, bool showDialog, void* parentWindow = nullptr);

    // The arguments Send passes to the launcher (without the launcher itself);
    // false, with the last error set, when a recipient could be read as an
    // option or as a URI of its own.
    bool BuildArguments(const CMailMessage& message, std::vector<std::string>& arguments);

    // How long Send waits for the launcher to end.
    void SetWaitTime(std::chrono::milliseconds wait) { m_waitTime = wait; }

    // Whether launchers that Send left running have yet to be reaped.
    bool HasRunningLaunchers() const { return !m_runningLaunchers.empty(); }
    // Reaps the launchers left running that have ended since; how many of
    // them failed.
    int ReapEndedLaunchers();

private:
    bool Fail(std::uint32_t code);
    // Runs the launcher; 0 when handed over, else a MAPI code.
    std::uint32_t RunLauncher(const std::vector<std::string>& arguments);

    std::uintptr_t m_session = 0;
    std::uint32_t m_lastError = 0;
    std::string m_launcher;
    std::chrono::milliseconds m_waitTime{5000};
    std::vector<int> m_runningLaunchers;  // process ids handed over while still running
};
