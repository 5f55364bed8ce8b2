#include "platform/mapi/CMailSession.h"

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

std::string FindOnPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const auto end = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, end));
        folders.remove_prefix(std::min(end + 1, folders.size()));
        if (folder.empty())
            continue;  // the current directory is never searched
        std::string candidate = folder + "/" + std::string(program);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// A recipient that xdg-email would take as an option or as a mailto URI of
// its own, with headers we did not write.
bool IsUnsafeAddress(std::string_view address)
{
    return address.starts_with('-') || zb::StartsWithIgnoreAsciiCase(address, "mailto:");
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
    ReapFinishedLaunchers();
}

bool CMailSession::LoadMapi()
{
    UnloadMapi();
    const char* chosen = std::getenv(kLauncherVariable);
    const std::string candidate = chosen && *chosen ? std::string(chosen) : FindOnPath("xdg-email");
    if (!candidate.empty() && IsExecutableFile(candidate))
        m_launcher = candidate;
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
    arguments = {"--utf8", "--subject", message.m_subject, "--body", message.m_body};
    for (const auto* list : {&message.m_to, &message.m_cc, &message.m_bcc}) {
        for (const CMailRecipient& recipient : *list) {
            if (IsUnsafeAddress(recipient.address))
                return Fail(MAPI_E_INVALID_RECIPS);
        }
    }
    for (const CMailRecipient& recipient : message.m_cc) {
        if (!recipient.address.empty())
            arguments.insert(arguments.end(), {"--cc", recipient.address});
    }
    for (const CMailRecipient& recipient : message.m_bcc) {
        if (!recipient.address.empty())
            arguments.insert(arguments.end(), {"--bcc", recipient.address});
    }
    for (const std::string& path : message.m_attachmentPaths)
        arguments.insert(arguments.end(), {"--attach", path});
    for (const CMailRecipient& recipient : message.m_to) {
        if (!recipient.address.empty())
            arguments.push_back(recipient.address);
    }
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
    ReapFinishedLaunchers();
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
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

void CMailSession::ReapFinishedLaunchers()
{
    std::erase_if(m_runningLaunchers, [](int pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}
