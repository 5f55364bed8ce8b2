#pragma once
// The in-memory form of a registry key: its values and subkeys, both in the
// order they were made. Names compare without regard to ASCII case and keep
// the case they were first given.
#include "platform/registry/RegistryValue.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Keys nest at most this deep below a hive, as in Windows; it also bounds the
// recursion when a tree is written or destroyed.
constexpr size_t kMaxRegistryKeyDepth = 512;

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

    bool operator==(const RegistryKey&) const = default;

private:
    std::string m_name;
    std::vector<RegistryValue> m_values;
    std::vector<RegistryKey> m_subkeys;
};

// Splits a key path at backslashes, dropping empty segments.
std::vector<std::string_view> SplitRegistryPath(std::string_view keyPath);

}  // namespace zb
