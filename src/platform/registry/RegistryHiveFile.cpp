#include "platform/registry/RegistryHiveFile.h"

#include "platform/eventlog/EventLog.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/RegularFile.h"
#include "platform/registry/RegistryHiveFormat.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

namespace zb {
namespace {

// Writers hold the lock for a read and a small write; a holder that takes
// longer than this is stuck, and the write is reported as failed.
constexpr std::chrono::milliseconds kLockTimeout{10000};

constexpr std::string_view kEventSource = "Zentrobalt-Registry";

}  // namespace

RegistryHiveFile::RegistryHiveFile(std::filesystem::path file) : m_file(std::move(file))
{ }

std::optional<RegistryKey> RegistryHiveFile::Read(std::string* problem) const
{
    std::string reason;
    std::optional<RegistryKey> hive = Parse(&reason);
    if (!hive && !reason.empty()) {
        // Otherwise the user would only see "class not registered".
        EventLog(std::string(kEventSource)).Report(EventType::Error, reason);
        if (problem)
            *problem = std::move(reason);
    }
    return hive;
}

std::optional<RegistryKey> RegistryHiveFile::Parse(std::string* problem) const
{
    const std::string name = m_file.string();
    std::string text;
    if (!ReadRegularFile(m_file, kMaxHiveSize, text)) {
        std::error_code error;
        if (!std::filesystem::exists(m_file, error) && !error)
            return RegistryKey();
        *problem = name + ": not a regular file or larger than " + std::to_string(kMaxHiveSize) + " bytes, refused";
        return std::nullopt;
    }
    if (text.empty())
        return RegistryKey();
    RegistryHiveFormat::Damage damage;
    auto hive = RegistryHiveFormat::Read(text, damage);
    if (!hive)
        *problem = name + ":" + std::to_string(damage.line) + ": " + damage.reason;
    return hive;
}

std::optional<std::string> RegistryHiveFile::WriteProblem() const
{
    const std::string name = m_file.string();
    try {
        std::filesystem::create_directories(m_file.parent_path());
        FileLock lock(name + ".lock");
        if (!lock.TryLockFor(std::chrono::milliseconds(0)))
            return name + ": another writer holds its lock file " + name + ".lock";
        std::string problem;
        if (!Read(&problem))
            return problem.empty() ? name + ": cannot be read" : problem;
        if (std::string folderProblem = TemporaryFileProblem(m_file); !folderProblem.empty())
            return folderProblem;
    } catch (const std::system_error& error) {
        return name + ": " + error.what();
    }
    return std::nullopt;
}

bool RegistryHiveFile::Update(const std::function<Edit(RegistryKey& root)>& edit) const
{
    try {
        std::filesystem::create_directories(m_file.parent_path());
        FileLock lock(m_file.string() + ".lock");
        if (!lock.TryLockFor(kLockTimeout))
            return false;
        // Under the lock no other write is under way: what is left was killed.
        RemoveStaleTemporaryFiles(m_file);
        std::optional<RegistryKey> root = Read();
        if (!root)
            return false;
        switch (edit(*root)) {
        case Edit::Unchanged: return true;
        case Edit::Refused: return false;
        case Edit::Changed: break;
        }
        const std::string text = RegistryHiveFormat::Write(*root);
        if (text.size() > kMaxHiveSize)
            return false;
        // Always a new file: an in-place rewrite cut short by a kill would
        // leave a damaged hive that no later write may replace.
        return WriteFileAtomically(m_file, text, HardLinks::Split);
    } catch (const std::system_error&) {
        return false;  // folder or lock file cannot be made
    }
}

}  // namespace zb
