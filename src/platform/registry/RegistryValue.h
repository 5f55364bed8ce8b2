#pragma once
// One named string value of a registry key; the name "" is the default value.
#include <string>

namespace zb {

struct RegistryValue {
    std::string name;
    std::string data;

    bool operator==(const RegistryValue&) const = default;
};

}  // namespace zb
