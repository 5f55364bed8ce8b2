#pragma once
// The whole content of a registry hive as text, to compare before and after.
#include "platform/registry/Registry.h"

#include <string>

namespace zb::test {

inline void DumpKey(RegistryHive hive, const std::string& key, std::string& out)
{
    out += "[" + key + "]\n";
    for (const RegistryValue& value : Registry::EnumerateValues(hive, key))
        out += value.name + "=" + value.data + "\n";
    for (const std::string& subkey : Registry::EnumerateSubkeys(hive, key))
        DumpKey(hive, key.empty() ? subkey : key + "\\" + subkey, out);
}

inline std::string DumpHive(RegistryHive hive)
{
    std::string out;
    DumpKey(hive, "", out);
    return out;
}

}  // namespace zb::test
