#pragma once
// One change of a batch that Registry::Apply makes to one hive file at once.
#include <string>
#include <string_view>

namespace zb {

struct RegistryChange {
    enum class Kind { CreateKey, SetString, RemoveTree };

    Kind kind = Kind::CreateKey;
    std::string keyPath;
    std::string valueName;  // SetString: "" is the key's default value
    std::string value;  // SetString

    static RegistryChange CreateKey(std::string_view keyPath)
    {
        return {Kind::CreateKey, std::string(keyPath), {}, {}};
    }
    static RegistryChange SetString(std::string_view keyPath, std::string_view valueName, std::string_view value)
    {
        return {Kind::SetString, std::string(keyPath), std::string(valueName), std::string(value)};
    }
    static RegistryChange SetDefault(std::string_view keyPath, std::string_view value)
    {
        return SetString(keyPath, "", value);
    }
    static RegistryChange RemoveTree(std::string_view keyPath)
    {
        return {Kind::RemoveTree, std::string(keyPath), {}, {}};
    }
};

}  // namespace zb
