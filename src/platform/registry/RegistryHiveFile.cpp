#include "platform/registry/RegistryHiveFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/registry/RegistryHiveFormat.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace zb {
namespace {

// Writers hold the lock for a read and a small write; a holder that takes
// longer than this is stuck, and the write is reported as failed.
constexpr std::chrono::milliseconds kLockTimeout{10000};

}  // namespace

RegistryHiveFile::RegistryHiveFile(std::filesystem::path file) : m_file(std::move(file))
{
}

std::optional<RegistryKey> RegistryHiveFile::Read() const
{
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (!std::filesystem::exists(m_file, error) && !error)
            return RegistryKey();
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    if (text.empty())
        return RegistryKey();
    return RegistryHiveFormat::Read(text);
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
        case Edit::Unchanged:
            return true;
        case Edit::Refused:
            return false;
        case Edit::Changed:
            break;
        }
        return WriteFileAtomically(m_file, RegistryHiveFormat::Write(*root));
    } catch (const std::system_error&) {
        return false;  // folder or lock file cannot be made
    }
}

}  // namespace zb
