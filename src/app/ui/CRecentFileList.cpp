/*
 * Keeps the recent project paths in the current user's registry values File1 to File4. Load reads
 * the four values in order and skips missing or empty ones; Add and Remove change the list in
 * memory and then Save rewrites all four slots.
 */
#include "app/ui/CRecentFileList.h"

#include "platform/registry/Registry.h"

#include <algorithm>

namespace {

constexpr const char* kKey = "Software\\Zentrobalt\\Zentrobalt\\Recent File List";

// Zero-based slot to value name: 0 gives "File1".
std::string ValueName(size_t i)
{
    return "File" + std::to_string(i + 1);
}

}  // namespace

void CRecentFileList::Load()
{
    m_files.clear();
    for (size_t i = 0; i < kSize; ++i) {
        const auto path = zb::Registry::QueryString(zb::RegistryHive::CurrentUser, kKey, ValueName(i));
        if (path && !path->empty())
            m_files.push_back(*path);
    }
}

// Example: from [a, b, c, d], adding c gives [c, a, b, d]; adding e gives [e, a, b, c], as d is
// cut off at four.
void CRecentFileList::Add(const std::string& path)
{
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > kSize)
        m_files.resize(kSize);
    Save();
}

void CRecentFileList::Remove(const std::string& path)
{
    std::erase(m_files, path);
    Save();
}

// Slots past the list's end are deleted, so a shorter list leaves no old paths in the registry.
void CRecentFileList::Save() const
{
    for (size_t i = 0; i < kSize; ++i) {
        if (i < m_files.size())
            zb::Registry::SetString(zb::RegistryHive::CurrentUser, kKey, ValueName(i), m_files[i]);
        else
            zb::Registry::DeleteValue(zb::RegistryHive::CurrentUser, kKey, ValueName(i));
    }
}
