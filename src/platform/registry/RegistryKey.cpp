#include "platform/registry/RegistryKey.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace zb {
namespace {

template <typename Items>
auto FindByName(Items& items, std::string_view name)
{
    return std::ranges::find_if(items, [name](const auto& item) {
        if constexpr (requires { item.name; })
            return EqualsIgnoreAsciiCase(item.name, name);
        else
            return EqualsIgnoreAsciiCase(item.Name(), name);
    });
}

}  // namespace

RegistryKey::RegistryKey(std::string name) : m_name(std::move(name))
{
}

const RegistryKey* RegistryKey::FindSubkey(std::string_view name) const
{
    const auto found = FindByName(m_subkeys, name);
    return found == m_subkeys.end() ? nullptr : &*found;
}

RegistryKey* RegistryKey::FindSubkey(std::string_view name)
{
    const auto found = FindByName(m_subkeys, name);
    return found == m_subkeys.end() ? nullptr : &*found;
}

RegistryKey& RegistryKey::GetOrCreateSubkey(std::string_view name)
{
    if (RegistryKey* existing = FindSubkey(name))
        return *existing;
    return m_subkeys.emplace_back(std::string(name));
}

bool RegistryKey::RemoveSubkey(std::string_view name)
{
    const auto found = FindByName(m_subkeys, name);
    if (found == m_subkeys.end())
        return false;
    m_subkeys.erase(found);
    return true;
}

const RegistryKey* RegistryKey::FindPath(std::span<const std::string_view> path) const
{
    const RegistryKey* key = this;
    for (std::string_view segment : path) {
        key = key->FindSubkey(segment);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey* RegistryKey::FindPath(std::span<const std::string_view> path)
{
    return const_cast<RegistryKey*>(std::as_const(*this).FindPath(path));
}

RegistryKey& RegistryKey::GetOrCreatePath(std::span<const std::string_view> path)
{
    RegistryKey* key = this;
    for (std::string_view segment : path)
        key = &key->GetOrCreateSubkey(segment);
    return *key;
}

const std::string* RegistryKey::FindValue(std::string_view name) const
{
    const auto found = FindByName(m_values, name);
    return found == m_values.end() ? nullptr : &found->data;
}

void RegistryKey::SetValue(std::string_view name, std::string_view data)
{
    const auto found = FindByName(m_values, name);
    if (found != m_values.end())
        found->data = data;
    else
        m_values.push_back({std::string(name), std::string(data)});
}

bool RegistryKey::RemoveValue(std::string_view name)
{
    const auto found = FindByName(m_values, name);
    if (found == m_values.end())
        return false;
    m_values.erase(found);
    return true;
}

std::vector<std::string_view> SplitRegistryPath(std::string_view keyPath)
{
    std::vector<std::string_view> segments;
    while (!keyPath.empty()) {
        const size_t separator = keyPath.find('\\');
        const std::string_view segment = keyPath.substr(0, separator);
        if (!segment.empty())
            segments.push_back(segment);
        if (separator == std::string_view::npos)
            break;
        keyPath.remove_prefix(separator + 1);
    }
    return segments;
}

}  // namespace zb
