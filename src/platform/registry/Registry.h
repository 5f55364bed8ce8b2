#pragma once
// A small hierarchical key/value store standing in for the Windows registry.
//
// The user's hive (HKEY_CURRENT_USER) is one text file in the registry folder:
// $ZENTROBALT_REGISTRY_DIR when set, otherwise
// $XDG_CONFIG_HOME/zentrobalt/registry (~/.config/...). The machine's hive
// (HKEY_LOCAL_MACHINE) of an installed program lies beside its installed data,
// in share/zentrobalt/registry, written when the program is installed; a
// program without that folder (a build tree) keeps it in the registry folder.
// HKEY_CLASSES_ROOT reads the user's Software\Classes over the machine's, value
// by value; its writes go to the user's Software\Classes, or to the machine's
// when ZENTROBALT_MACHINE_REGISTRATION is set (the registration at install).
// Key paths use backslashes ("CLSID\\{...}\\InprocServer32"); empty segments
// are ignored. Key and value names compare case-insensitively (ASCII) and keep
// the case they were created with. Keys nest at most 512 deep, as in Windows. Values are UTF-8 strings; the value name
// "" is the key's default value. Key names hold at most 255 characters, value names 16383 and data 1 MiB; longer ones
// are refused, as is a write that would make a hive file larger than 32 MiB.
//
// Every write takes the hive's file lock, reads the current file, applies the
// change and replaces the file atomically (temp file, fsync, rename), so that
// concurrent writers in other processes lose nothing and readers always see a
// whole file. A hive file that cannot be parsed is never overwritten: reads
// see it as empty, writes fail, and the damaged line is reported to the event
// log (and by Problem, for tools to print).
#include "platform/registry/RegistryChange.h"
#include "platform/registry/RegistryValue.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

enum class RegistryHive { ClassesRoot, LocalMachine, CurrentUser };

class Registry {
public:
    // Creates the key and any missing keys above it. True when it exists afterwards.
    static bool CreateKey(RegistryHive hive, std::string_view keyPath);

    static bool KeyExists(RegistryHive hive, std::string_view keyPath);

    // Sets a value, creating the key (and the keys above it) when missing.
    static bool SetString(RegistryHive hive, std::string_view keyPath, std::string_view valueName,
                          std::string_view value);

    // The value, or nothing when the key or the value does not exist.
    static std::optional<std::string> QueryString(RegistryHive hive, std::string_view keyPath,
                                                  std::string_view valueName);

    // Names of the direct subkeys, as stored, in the order they were created.
    static std::vector<std::string> EnumerateSubkeys(RegistryHive hive, std::string_view keyPath);

    // The key's values with their names as stored ("" is the default value),
    // in the order they were created.
    static std::vector<RegistryValue> EnumerateValues(RegistryHive hive, std::string_view keyPath);

    // Removes one value. True when the value existed and is gone.
    static bool DeleteValue(RegistryHive hive, std::string_view keyPath, std::string_view valueName);

    // Removes a key with all its subkeys and values. True when it existed and is gone.
    static bool DeleteTree(RegistryHive hive, std::string_view keyPath);

    // Makes the changes in order in one update of the hive file that writes
    // go to (for HKEY_CLASSES_ROOT the user's classes, or the machine's at
    // registration): either all of them take effect or none. They act on
    // that file alone: removing a key it does not hold is no change and no
    // error, as a key seen only through the other hive is not this writer's.
    // False when a path, name or value is refused or the file cannot be read,
    // locked or written.
    static bool Apply(RegistryHive hive, std::span<const RegistryChange> changes);

    // Why the hive file (of HKEY_CLASSES_ROOT: the one written) cannot be read ("FILE:LINE: what"); nothing when it
    // reads well or does not exist yet.
    static std::optional<std::string> Problem(RegistryHive hive);

    // Why writes to the hive file (of HKEY_CLASSES_ROOT: the one written)
    // fail, for a tool to print after a failed write: "FILE: what", or
    // "FILE: no fault found now" when a write would succeed now.
    static std::string WriteProblem(RegistryHive hive);

    // The folder of the user's hive, the folder of the machine's hive, and
    // the file of one hive (for HKEY_CLASSES_ROOT the one its writes go to).
    static std::filesystem::path Directory();
    static std::filesystem::path MachineDirectory();
    static std::filesystem::path HiveFile(RegistryHive hive);
};

}  // namespace zb
