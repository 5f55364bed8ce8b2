#include "platform/mapi/CMailSession.h"

#include "platform/mapi/MailProgram.h"
#include "platform/text/AsciiCase.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

constexpr std::uintptr_t kSessionMark = 1;

bool IsExecutableFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// A recipient that xdg-email would take as an option or as a mailto URI of
// its own, with headers we did not write.
bool IsUnsafeAddress(std::string_view address)
{
    return address.starts_with('-') || zb::StartsWithIgnoreAsciiCase(address, "mailto:");
}

// xdg-email takes a recipient argument only when it holds an "@"; anything
// else (the "Insert recipient here" placeholder) the user types into the
// mail program instead.
bool IsAddress(std::string_view address)
{
    return address.find('@') != std::string_view::npos;
}

// The longest single argument Linux hands to a program, less its final zero.
constexpr std::size_t kLongestArgument = 32 * 4096 - 1;
// Room kept in that argument for the separators and field names around the body.
constexpr std::size_t kUriOverhead = 4096;
// Ends a body that was cut to fit.
constexpr std::string_view kCutMarker = "[...]";

// A byte that stands as it is in a mailto URI (RFC 6068): unreserved
// characters and "@".
bool StaysInUri(unsigned char byte)
{
    return byte < 0x80 &&
        (std::isalnum(byte) || std::string_view("-._~@").find(static_cast<char>(byte)) != std::string_view::npos);
}

// Bytes a text takes in a mailto URI: a line break is %0D%0A, every byte
// that does not stay %XX.
std::size_t UriSize(std::string_view text)
{
    std::size_t size = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        size += byte == '\n' ? 6 : StaysInUri(byte) ? 1 : 3;
    }
    return size;
}

void AppendEscaped(std::string& uri, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    uri += '%';
    uri += kHex[byte >> 4];
    uri += kHex[byte & 0x0F];
}

// The text as a mailto URI field; a CR LF counts as one line break.
void AppendToUri(std::string& uri, std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue;
        if (byte == '\n') {
            uri += "%0D%0A";
        } else if (StaysInUri(byte)) {
            uri += static_cast<char>(byte);
        } else {
            AppendEscaped(uri, byte);
        }
    }
}

// An attachment's full path as xdg-email's own --attach writes it into the
// URI: every byte but "/" and those that stay as %XX.
void AppendPathToUri(std::string& uri, const std::filesystem::path& path)
{
    std::error_code error;
    const std::string full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error).string();
    for (const char c : full) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '/' || StaysInUri(byte))
            uri += c;
        else
            AppendEscaped(uri, byte);
    }
}

// The longest start of the text, ending at a character boundary, within `room` URI bytes.
std::size_t FittingPrefix(std::string_view text, std::size_t room)
{
    std::size_t used = 0;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        used += UriSize(text.substr(at, 1));
        if (used > room)
            break;
        if (at + 1 == text.size() || (static_cast<unsigned char>(text[at + 1]) & 0xC0) != 0x80)
            end = at + 1;
    }
    return end;
}

// The body, cut after its last whole line that fits into `room` URI bytes
// (a first line longer than that at a character) and marked as cut.
std::string BodyWithin(const std::string& body, std::size_t room)
{
    if (UriSize(body) <= room)
        return body;
    const std::size_t markerRoom = UriSize(kCutMarker) + UriSize("\n");
    room = room > markerRoom ? room - markerRoom : 0;
    std::size_t keep = FittingPrefix(body, room);
    if (const std::size_t lineEnd = body.rfind('\n', keep == 0 ? 0 : keep - 1);
        lineEnd != std::string::npos && lineEnd < keep)
        keep = lineEnd + 1;
    std::string cut = body.substr(0, keep);
    if (!cut.empty() && cut.back() != '\n')
        cut += '\n';
    return cut + std::string(kCutMarker);
}

bool EndedWell(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits up to the time for the process; true with its status when it ended.
bool WaitForExit(pid_t pid, std::chrono::milliseconds wait, int& status)
{
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0) {
        pollfd entry{pidFd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
        } while (ready < 0 && errno == EINTR);
        ::close(pidFd);
        return ready > 0 && ::waitpid(pid, &status, 0) == pid;
    }
    // Kernels without process descriptors: look now and then.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return true;
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

CMailSession::CMailSession()
{
    LoadMapi();
}

CMailSession::~CMailSession()
{
    Logoff();
    UnloadMapi();
    ReapEndedLaunchers();
}

bool CMailSession::LoadMapi()
{
    UnloadMapi();
    if (const char* chosen = std::getenv(kLauncherVariable); chosen && *chosen) {
        // A launcher of its own is its own mail program.
        if (IsExecutableFile(chosen))
            m_launcher = chosen;
    } else if (std::string xdgEmail = zb::FindOnPath("xdg-email"); !xdgEmail.empty() && zb::HasMailProgram()) {
        m_launcher = std::move(xdgEmail);
    }
    return IsMapiInstalled();
}

bool CMailSession::Fail(std::uint32_t code)
{
    m_lastError = code;
    return false;
}

bool CMailSession::Logon(const std::string& /*profileName*/, const std::string& /*password*/, void* /*parentWindow*/)
{
    Logoff();
    if (!IsMapiInstalled())
        return Fail(MAPI_E_LOGIN_FAILURE);
    m_session = kSessionMark;
    m_lastError = SUCCESS_SUCCESS;
    return true;
}

bool CMailSession::LogonToSharedSession()
{
    return Logon({}, {});
}

bool CMailSession::Logoff()
{
    if (!m_session)
        return false;
    m_session = 0;
    m_lastError = SUCCESS_SUCCESS;
    return true;
}

bool CMailSession::ResolveName(const std::string& name, CMailRecipient& result)
{
    if (name.find('@') == std::string::npos || IsUnsafeAddress(name))
        return Fail(MAPI_E_UNKNOWN_RECIPIENT);
    result = CMailRecipient(name, name);
    return true;
}

bool CMailSession::BuildArguments(const CMailMessage& message, std::vector<std::string>& arguments)
{
    for (const auto* list : {&message.m_to, &message.m_cc, &message.m_bcc}) {
        for (const CMailRecipient& recipient : *list) {
            if (IsUnsafeAddress(recipient.address))
                return Fail(MAPI_E_INVALID_RECIPS);
        }
    }
    std::string attachments;
    for (const std::string& path : message.m_attachmentPaths) {
        attachments += "&attach=";
        AppendPathToUri(attachments, path);
    }
    if (attachments.size() + kUriOverhead > kLongestArgument)
        return Fail(MAPI_E_TOO_MANY_FILES);

    // The whole message, attachments included, goes as one mailto URI that
    // xdg-email passes on as it stands: its own --subject, --body and --attach
    // go through its shell's echo, which under dash reads backslashes as
    // escapes and stops at "\c".
    std::string uri = "mailto:";
    std::string separator;
    for (const CMailRecipient& recipient : message.m_to) {
        if (IsAddress(recipient.address)) {
            uri += separator;
            AppendToUri(uri, recipient.address);
            separator = ",";
        }
    }
    separator = "?";
    const auto appendField = [&](std::string_view name, std::string_view value) {
        uri += separator;
        uri += name;
        uri += '=';
        AppendToUri(uri, value);
        separator = "&";
    };
    if (!message.m_subject.empty())
        appendField("subject", message.m_subject);
    for (const auto& [name, list] : {std::pair{"cc", &message.m_cc}, std::pair{"bcc", &message.m_bcc}}) {
        for (const CMailRecipient& recipient : *list) {
            if (IsAddress(recipient.address))
                appendField(name, recipient.address);
        }
    }
    // Linux takes no longer argument: a body that would not fit is cut.
    if (!message.m_body.empty()) {
        const std::size_t used = uri.size() + attachments.size() + kUriOverhead;
        appendField("body", BodyWithin(message.m_body, used < kLongestArgument ? kLongestArgument - used : 0));
    }
    if (!attachments.empty())
        uri += separator == "?" ? "?" + attachments.substr(1) : attachments;
    arguments = {"--utf8", uri};
    return true;
}

bool CMailSession::Send(CMailMessage& message, bool resolveNames, bool /*showDialog*/, void* /*parentWindow*/)
{
    if (!IsMapiInstalled())
        return Fail(MAPI_E_FAILURE);
    if (resolveNames) {
        for (auto* list : {&message.m_to, &message.m_cc, &message.m_bcc}) {
            for (CMailRecipient& recipient : *list) {
                CMailRecipient resolved;
                if (ResolveName(recipient.name, resolved))
                    recipient = resolved;
            }
        }
    }
    for (const std::string& path : message.m_attachmentPaths) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return Fail(MAPI_E_ATTACHMENT_NOT_FOUND);
    }
    std::vector<std::string> arguments;
    if (!BuildArguments(message, arguments))
        return false;
    const std::uint32_t result = RunLauncher(arguments);
    if (result != SUCCESS_SUCCESS)
        return Fail(result);
    m_lastError = SUCCESS_SUCCESS;
    return true;
}

std::uint32_t CMailSession::RunLauncher(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(m_launcher.data());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, m_launcher.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return MAPI_E_FAILURE;
    int status = 0;
    if (!WaitForExit(pid, m_waitTime, status)) {
        m_runningLaunchers.push_back(pid);  // the mail program has it: handed over
        return SUCCESS_SUCCESS;
    }
    return EndedWell(status) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

int CMailSession::ReapEndedLaunchers()
{
    int failed = 0;
    std::erase_if(m_runningLaunchers, [&failed](int pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid && !EndedWell(status))
            ++failed;
        return done != 0;
    });
    return failed;
}
