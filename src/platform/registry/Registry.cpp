#include "platform/registry/Registry.h"

#include "platform/paths/ProgramPaths.h"
#include "platform/registry/RegistryHiveFile.h"

#include <algorithm>
#include <cstdlib>

namespace zb {
namespace {

using Edit = RegistryHiveFile::Edit;

RegistryHiveFile HiveFileOf(RegistryHive hive)
{
    return RegistryHiveFile(Registry::HiveFile(hive));
}

std::optional<RegistryKey> ReadHive(RegistryHive hive)
{
    return HiveFileOf(hive).Read();
}

// A key path that may be written: not too deep, no name too long.
bool IsWritablePath(std::span<const std::string_view> path)
{
    if (path.size() > kMaxRegistryKeyDepth)
        return false;
    return std::ranges::all_of(path, [](std::string_view name) { return name.size() <= kMaxRegistryKeyNameLength; });
}

}  // namespace

std::optional<std::string> Registry::Problem(RegistryHive hive)
{
    std::string problem;
    if (HiveFileOf(hive).Read(&problem))
        return std::nullopt;
    return problem.empty() ? "cannot be read" : problem;
}

std::filesystem::path Registry::Directory()
{
    if (const char* overridden = std::getenv("ZENTROBALT_REGISTRY_DIR"); overridden && *overridden)
        return overridden;
    return ConfigDirectory() / "registry";
}

std::filesystem::path Registry::HiveFile(RegistryHive hive)
{
    switch (hive) {
    case RegistryHive::ClassesRoot:
        return Directory() / "HKEY_CLASSES_ROOT.hive";
    case RegistryHive::LocalMachine:
        return Directory() / "HKEY_LOCAL_MACHINE.hive";
    case RegistryHive::CurrentUser:
        break;
    }
    return Directory() / "HKEY_CURRENT_USER.hive";
}

bool Registry::CreateKey(RegistryHive hive, std::string_view keyPath)
{
    const auto path = SplitRegistryPath(keyPath);
    if (!IsWritablePath(path))
        return false;
    return HiveFileOf(hive).Update([&](RegistryKey& root) {
        if (root.FindPath(path))
            return Edit::Unchanged;
        root.GetOrCreatePath(path);
        return Edit::Changed;
    });
}

bool Registry::KeyExists(RegistryHive hive, std::string_view keyPath)
{
    const auto root = ReadHive(hive);
    return root && root->FindPath(SplitRegistryPath(keyPath));
}

bool Registry::SetString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                         std::string_view value)
{
    const auto path = SplitRegistryPath(keyPath);
    if (!IsWritablePath(path) || valueName.size() > kMaxRegistryValueNameLength ||
        value.size() > kMaxRegistryValueDataLength)
        return false;
    return HiveFileOf(hive).Update([&](RegistryKey& root) {
        const RegistryKey* key = root.FindPath(path);
        const std::string* current = key ? key->FindValue(valueName) : nullptr;
        if (current && *current == value)
            return Edit::Unchanged;
        root.GetOrCreatePath(path).SetValue(valueName, value);
        return Edit::Changed;
    });
}

std::optional<std::string> Registry::QueryString(RegistryHive hive, std::string_view keyPath,
                                                 std::string_view valueName)
{
    const auto root = ReadHive(hive);
    const RegistryKey* key = root ? root->FindPath(SplitRegistryPath(keyPath)) : nullptr;
    const std::string* value = key ? key->FindValue(valueName) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

std::vector<std::string> Registry::EnumerateSubkeys(RegistryHive hive, std::string_view keyPath)
{
    std::vector<std::string> names;
    const auto root = ReadHive(hive);
    if (const RegistryKey* key = root ? root->FindPath(SplitRegistryPath(keyPath)) : nullptr) {
        for (const RegistryKey& subkey : key->Subkeys())
            names.push_back(subkey.Name());
    }
    return names;
}

std::vector<RegistryValue> Registry::EnumerateValues(RegistryHive hive, std::string_view keyPath)
{
    const auto root = ReadHive(hive);
    const RegistryKey* key = root ? root->FindPath(SplitRegistryPath(keyPath)) : nullptr;
    return key ? key->Values() : std::vector<RegistryValue>();
}

bool Registry::DeleteValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName)
{
    const auto path = SplitRegistryPath(keyPath);
    return HiveFileOf(hive).Update([&](RegistryKey& root) {
        RegistryKey* key = root.FindPath(path);
        return key && key->RemoveValue(valueName) ? Edit::Changed : Edit::Refused;
    });
}

bool Registry::DeleteTree(RegistryHive hive, std::string_view keyPath)
{
    const auto path = SplitRegistryPath(keyPath);
    if (path.empty())
        return false;  // the hive itself cannot be deleted
    const std::span<const std::string_view> parentPath(path.data(), path.size() - 1);
    return HiveFileOf(hive).Update([&](RegistryKey& root) {
        RegistryKey* parent = root.FindPath(parentPath);
        return parent && parent->RemoveSubkey(path.back()) ? Edit::Changed : Edit::Refused;
    });
}

}  // namespace zb
