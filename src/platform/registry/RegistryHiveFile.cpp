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

bool RegistryHiveFile::Update(const std::function<Edit(RegistryKey& root)>& edit) const
{
    try {
        std::filesystem::create_directories(m_file.parent_path());
        FileLock lock(m_file.string() + ".lock");
        if (!lock.TryLockFor(kLockTimeout))
            return false;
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
        return WriteFileAtomically(m_file, text);
    } catch (const std::system_error&) {
        return false;  // folder or lock file cannot be made
    }
}

}  // namespace zb
