/*
 * Keeps a key's values and subkeys in vectors in creation order, each with a map from lower-cased
 * name to position, so lookups go through FindIndexed instead of a scan. Every insertion adds the
 * map entry with the new element's position and then appends. Every removal erases the entry, then
 * reindexes the elements after it, whose positions moved down by one. The path helpers walk
 * FindSubkey or GetOrCreateSubkey one segment at a time.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace zb {
namespace {

const std::string& NameOf(const RegistryValue& value)
{
    return value.name;
}

const std::string& NameOf(const RegistryKey& key)
{
    return key.Name();
}

// Serves both const and non-const vectors and returns the matching iterator type, or end() when
// the lower-cased name is not indexed.
template <typename Items>
auto FindIndexed(const std::unordered_map<std::string, size_t>& index, Items& items, std::string_view name)
{
    const auto found = index.find(AsciiToLower(name));
    return found == index.end() ? items.end() : items.begin() + static_cast<std::ptrdiff_t>(found->second);
}

}  // namespace

// Example: removing position 1 of [a, b, c] moves c to 1, and Reindex from 1 sets c's entry to 1.
void RegistryKey::Reindex(Index& index, size_t from, const auto& items)
{
    for (size_t i = from; i < items.size(); ++i)
        index[AsciiToLower(NameOf(items[i]))] = i;
}

RegistryKey::RegistryKey(std::string name) : m_name(std::move(name))
{ }

const RegistryKey* RegistryKey::FindSubkey(std::string_view name) const
{
    const auto found = FindIndexed(m_subkeyIndex, m_subkeys, name);
    return found == m_subkeys.end() ? nullptr : &*found;
}

RegistryKey* RegistryKey::FindSubkey(std::string_view name)
{
    const auto found = FindIndexed(m_subkeyIndex, m_subkeys, name);
    return found == m_subkeys.end() ? nullptr : &*found;
}

RegistryKey& RegistryKey::GetOrCreateSubkey(std::string_view name)
{
    if (RegistryKey* existing = FindSubkey(name))
        return *existing;
    // The index records the position before emplace_back appends there. Appending can reallocate
    // the vector and move the other subkeys.
    m_subkeyIndex.emplace(AsciiToLower(name), m_subkeys.size());
    return m_subkeys.emplace_back(std::string(name));
}

bool RegistryKey::RemoveSubkey(std::string_view name)
{
    const auto found = FindIndexed(m_subkeyIndex, m_subkeys, name);
    if (found == m_subkeys.end())
        return false;
    const auto position = static_cast<size_t>(found - m_subkeys.begin());
    m_subkeyIndex.erase(AsciiToLower(name));
    m_subkeys.erase(found);
    Reindex(m_subkeyIndex, position, m_subkeys);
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
    // Reuses the const walk and drops const from its result, since this object is non-const.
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
    const auto found = FindIndexed(m_valueIndex, m_values, name);
    return found == m_values.end() ? nullptr : &found->data;
}

void RegistryKey::SetValue(std::string_view name, std::string_view data)
{
    const auto found = FindIndexed(m_valueIndex, m_values, name);
    // An existing value, matched in any case, keeps its stored name and only its data is replaced:
    // setting "FOO" after "Foo" leaves the name "Foo".
    if (found != m_values.end()) {
        found->data = data;
        return;
    }
    m_valueIndex.emplace(AsciiToLower(name), m_values.size());
    m_values.push_back({std::string(name), std::string(data)});
}

bool RegistryKey::RemoveValue(std::string_view name)
{
    const auto found = FindIndexed(m_valueIndex, m_values, name);
    if (found == m_values.end())
        return false;
    const auto position = static_cast<size_t>(found - m_values.begin());
    m_valueIndex.erase(AsciiToLower(name));
    m_values.erase(found);
    Reindex(m_valueIndex, position, m_values);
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
