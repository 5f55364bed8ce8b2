/*
 * Keeps a Windows-style registry in one hive file per hive and maps each call onto
 * RegistryHiveFile reads and whole-file updates. HKEY_CLASSES_ROOT has no file: reads look under
 * Software\Classes in the current-user hive first and the local-machine hive second, merging
 * subkeys and values with the user's winning, while writes go to one of those two hives, chosen by
 * an environment variable. Apply checks every change against the depth and length limits before
 * opening the file, then makes the whole batch in memory inside one Update call.
 */
#include "platform/registry/Registry.h"

#include "platform/paths/ProgramPaths.h"
#include "platform/registry/RegistryHiveFile.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstdlib>

namespace zb {
namespace {

using Edit = RegistryHiveFile::Edit;

constexpr std::string_view kClassesKey = "Software\\Classes\\";

// A key as stored: the file of its hive and its path there. HKEY_CLASSES_ROOT
// has no file of its own; its keys live under Software\Classes of the user's
// and the machine's hives.
struct StoredKey {
    std::filesystem::path file;
    std::string path;
};

bool IsMachineRegistration()
{
    const char* value = std::getenv("ZENTROBALT_MACHINE_REGISTRATION");
    // Any non-empty value other than "0" turns it on, e.g. "1" or "yes"; unset, empty or "0" mean
    // per-user writes.
    return value && *value && std::string_view(value) != "0";
}

// Where a write to the key goes.
StoredKey WrittenKey(RegistryHive hive, std::string_view keyPath)
{
    if (hive != RegistryHive::ClassesRoot)
        return {Registry::HiveFile(hive), std::string(keyPath)};
    // E.g. ClassesRoot ".txt" becomes "Software\Classes\.txt" in whichever hive file HiveFile
    // picks.
    return {Registry::HiveFile(hive), std::string(kClassesKey) + std::string(keyPath)};
}

// Where the key is read from, the first one winning.
std::vector<StoredKey> ReadKeys(RegistryHive hive, std::string_view keyPath)
{
    if (hive != RegistryHive::ClassesRoot)
        return {WrittenKey(hive, keyPath)};
    const std::string path = std::string(kClassesKey) + std::string(keyPath);
    return {{Registry::HiveFile(RegistryHive::CurrentUser), path},
            {Registry::HiveFile(RegistryHive::LocalMachine), path}};
}

// Calls `visit` with each stored key that exists, the winning one first.
template <typename Visit> void ForEachReadKey(RegistryHive hive, std::string_view keyPath, Visit visit)
{
    for (const StoredKey& stored : ReadKeys(hive, keyPath)) {
        // Each stored key reads its hive file anew; a hive that cannot be read is skipped rather
        // than failing the query.
        const auto root = RegistryHiveFile(stored.file).Read();
        if (const RegistryKey* key = root ? root->FindPath(SplitRegistryPath(stored.path)) : nullptr)
            visit(*key);
    }
}

bool ContainsName(const std::vector<std::string>& names, std::string_view name)
{
    const std::string lower = AsciiToLower(name);
    // Names compare by lower-cased ASCII, so "Open" and "open" from two hives count once; the
    // search is linear, making enumeration quadratic in the number of names.
    return std::ranges::any_of(names, [&](const std::string& known) { return AsciiToLower(known) == lower; });
}

// A key path that may be written: not too deep, no name too long.
bool IsWritablePath(std::span<const std::string_view> path)
{
    if (path.size() > kMaxRegistryKeyDepth)
        return false;
    return std::ranges::all_of(path, [](std::string_view name) { return name.size() <= kMaxRegistryKeyNameLength; });
}

bool IsWritableChange(const RegistryChange& change, std::span<const std::string_view> path)
{
    switch (change.kind) {
    case RegistryChange::Kind::CreateKey: return IsWritablePath(path);
    case RegistryChange::Kind::SetString:
        return IsWritablePath(path) && change.valueName.size() <= kMaxRegistryValueNameLength &&
            change.value.size() <= kMaxRegistryValueDataLength;
    case RegistryChange::Kind::RemoveTree:
        // Length limits are not checked here, since a removal creates nothing.
        return !SplitRegistryPath(change.keyPath).empty();  // the hive itself cannot be removed
    }
    return false;
}

// Makes one change to the hive in memory; true when it changed anything.
bool ApplyChange(RegistryKey& root, const RegistryChange& change, std::span<const std::string_view> path)
{
    RegistryKey* key = root.FindPath(path);
    switch (change.kind) {
    case RegistryChange::Kind::CreateKey:
        if (key)
            return false;
        // GetOrCreatePath also creates any missing parents.
        root.GetOrCreatePath(path);
        return true;
    case RegistryChange::Kind::SetString: {
        const std::string* current = key ? key->FindValue(change.valueName) : nullptr;
        // An identical value counts as no change, so a batch of only such changes reports
        // Unchanged.
        if (current && *current == change.value)
            return false;
        root.GetOrCreatePath(path).SetValue(change.valueName, change.value);
        return true;
    }
    case RegistryChange::Kind::RemoveTree: {
        // IsWritableChange has already refused an empty path, so the parent prefix and path.back()
        // exist.
        RegistryKey* parent = root.FindPath(path.first(path.size() - 1));
        return parent && parent->RemoveSubkey(path.back());
    }
    }
    return false;
}

}  // namespace

std::optional<std::string> Registry::Problem(RegistryHive hive)
{
    std::string problem;
    if (RegistryHiveFile(HiveFile(hive)).Read(&problem))
        return std::nullopt;
    // Read may fail without giving a reason, hence the general wording.
    return problem.empty() ? "cannot be read" : problem;
}

std::string Registry::WriteProblem(RegistryHive hive)
{
    const std::filesystem::path file = HiveFile(hive);
    // When no fault is found, the answer still names the file.
    return RegistryHiveFile(file).WriteProblem().value_or(file.string() + ": no fault found now");
}

std::filesystem::path Registry::Directory()
{
    if (const char* overridden = std::getenv("ZENTROBALT_REGISTRY_DIR"); overridden && *overridden)
        return overridden;
    return ConfigDirectory() / "registry";
}

std::filesystem::path Registry::MachineDirectory()
{
    const std::filesystem::path installed = SharedDataDirectory(ProgramDirectory()) / "registry";
    std::error_code error;
    // An installed share/zentrobalt/registry folder holds the machine hive when present; otherwise
    // the machine hive sits beside the user's, under Directory().
    return std::filesystem::is_directory(installed, error) ? installed : Directory();
}

std::filesystem::path Registry::HiveFile(RegistryHive hive)
{
    switch (hive) {
    case RegistryHive::ClassesRoot:
        // ClassesRoot resolves to the hive that writes go to.
        return HiveFile(IsMachineRegistration() ? RegistryHive::LocalMachine : RegistryHive::CurrentUser);
    case RegistryHive::LocalMachine: return MachineDirectory() / "HKEY_LOCAL_MACHINE.hive";
    case RegistryHive::CurrentUser: break;
    }
    return Directory() / "HKEY_CURRENT_USER.hive";
}

bool Registry::CreateKey(RegistryHive hive, std::string_view keyPath)
{
    const RegistryChange change = RegistryChange::CreateKey(keyPath);
    return Apply(hive, {&change, 1});
}

bool Registry::KeyExists(RegistryHive hive, std::string_view keyPath)
{
    bool found = false;
    ForEachReadKey(hive, keyPath, [&](const RegistryKey&) { found = true; });
    return found;
}

bool Registry::SetString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                         std::string_view value)
{
    const RegistryChange change = RegistryChange::SetString(keyPath, valueName, value);
    return Apply(hive, {&change, 1});
}

std::optional<std::string> Registry::QueryString(RegistryHive hive, std::string_view keyPath,
                                                 std::string_view valueName)
{
    std::optional<std::string> found;
    ForEachReadKey(hive, keyPath, [&](const RegistryKey& key) {
        const std::string* value = key.FindValue(valueName);
        // !found keeps the user hive's value when both hives hold one.
        if (value && !found)
            found = *value;
    });
    return found;
}

std::vector<std::string> Registry::EnumerateSubkeys(RegistryHive hive, std::string_view keyPath)
{
    std::vector<std::string> names;
    ForEachReadKey(hive, keyPath, [&](const RegistryKey& key) {
        for (const RegistryKey& subkey : key.Subkeys()) {
            if (!ContainsName(names, subkey.Name()))
                names.push_back(subkey.Name());
        }
    });
    return names;
}

std::vector<RegistryValue> Registry::EnumerateValues(RegistryHive hive, std::string_view keyPath)
{
    std::vector<RegistryValue> values;
    std::vector<std::string> names;
    ForEachReadKey(hive, keyPath, [&](const RegistryKey& key) {
        for (const RegistryValue& value : key.Values()) {
            if (!ContainsName(names, value.name)) {
                names.push_back(value.name);
                values.push_back(value);
            }
        }
    });
    return values;
}

bool Registry::DeleteValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName)
{
    const StoredKey stored = WrittenKey(hive, keyPath);
    const auto path = SplitRegistryPath(stored.path);
    return RegistryHiveFile(stored.file).Update([&](RegistryKey& root) {
        RegistryKey* key = root.FindPath(path);
        // Deletions touch only the write hive, so a key or value under ClassesRoot found only in
        // the other hive is Refused.
        return key && key->RemoveValue(valueName) ? Edit::Changed : Edit::Refused;
    });
}

bool Registry::DeleteTree(RegistryHive hive, std::string_view keyPath)
{
    if (SplitRegistryPath(keyPath).empty())
        return false;  // the hive itself cannot be deleted
    const StoredKey stored = WrittenKey(hive, keyPath);
    const auto path = SplitRegistryPath(stored.path);
    // The check at the top ensures a non-empty path, so dropping its last name is defined.
    const std::span<const std::string_view> parentPath(path.data(), path.size() - 1);
    return RegistryHiveFile(stored.file).Update([&](RegistryKey& root) {
        RegistryKey* parent = root.FindPath(parentPath);
        return parent && parent->RemoveSubkey(path.back()) ? Edit::Changed : Edit::Refused;
    });
}

bool Registry::Apply(RegistryHive hive, std::span<const RegistryChange> changes)
{
    std::vector<std::string> storedPaths;
    for (const RegistryChange& change : changes) {
        // Every change is checked first, so one unwritable change fails the whole batch before the
        // file is opened.
        storedPaths.push_back(WrittenKey(hive, change.keyPath).path);
        if (!IsWritableChange(change, SplitRegistryPath(storedPaths.back())))
            return false;
    }
    return RegistryHiveFile(HiveFile(hive)).Update([&](RegistryKey& root) {
        bool changed = false;
        for (size_t i = 0; i < changes.size(); ++i)
            changed = ApplyChange(root, changes[i], SplitRegistryPath(storedPaths[i])) || changed;
        return changed ? Edit::Changed : Edit::Unchanged;
    });
}

}  // namespace zb
