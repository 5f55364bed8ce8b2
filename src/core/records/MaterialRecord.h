#pragma once
// One row of ZBT_MATERIALS: a material name in one language.
#include <cstdint>
#include <string>

struct MaterialRecord {
    int32_t MaterialId = 0;
    std::string Language;
    std::string MaterialName;
};
