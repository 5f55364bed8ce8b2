#pragma once
// The in-memory form of a registry key: its values and subkeys, both in the
// order they were made. Names compare without regard to ASCII case and keep
// the case they were first given. Both are indexed by their lower-case name,
// so a key with many thousand siblings is found without a walk over them.
#include "platform/registry/RegistryValue.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zb {

// Keys nest at most this deep below a hive, as in Windows; it also bounds the
// recursion when a tree is written or destroyed.
constexpr size_t kMaxRegistryKeyDepth = 512;

// Name and data limits, as in Windows: a key name of 255 characters, a value
// name of 16383; value data up to 1 MiB. A single write can thus never blow
// a hive up beyond reason.
constexpr size_t kMaxRegistryKeyNameLength = 255;
constexpr size_t kMaxRegistryValueNameLength = 16383;
constexpr size_t kMaxRegistryValueDataLength = 1024 * 1024;

class RegistryKey {
public:
    explicit RegistryKey(std::string name = {});

    const std::string& Name() const { return m_name; }
    const std::vector<RegistryKey>& Subkeys() const { return m_subkeys; }
    const std::vector<RegistryValue>& Values() const { return m_values; }

    const RegistryKey* FindSubkey(std::string_view name) const;
    RegistryKey* FindSubkey(std::string_view name);
    RegistryKey& GetOrCreateSubkey(std::string_view name);
    bool RemoveSubkey(std::string_view name);

    // A key below this one by its path segments; the empty path is this key.
    const RegistryKey* FindPath(std::span<const std::string_view> path) const;
    RegistryKey* FindPath(std::span<const std::string_view> path);
    RegistryKey& GetOrCreatePath(std::span<const std::string_view> path);

    const std::string* FindValue(std::string_view name) const;
    void SetValue(std::string_view name, std::string_view data);
    bool RemoveValue(std::string_view name);

    bool operator==(const RegistryKey& other) const
    {
        return m_name == other.m_name && m_values == other.m_values && m_subkeys == other.m_subkeys;
    }

private:
    using Index = std::unordered_map<std::string, size_t>;  // lower-case name to position
    static void Reindex(Index& index, size_t from, const auto& items);

    std::string m_name;
    std::vector<RegistryValue> m_values;
    std::vector<RegistryKey> m_subkeys;
    Index m_valueIndex;
    Index m_subkeyIndex;
};

// Splits a key path at backslashes, dropping empty segments.
std::vector<std::string_view> SplitRegistryPath(std::string_view keyPath);

}  // namespace zb
