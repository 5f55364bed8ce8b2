#pragma once
// One row of ZBT_STRINGS: a text in one language.
#include <cstdint>
#include <string>

struct StringRecord {
    int32_t StringId = 0;
    std::string Language;
    std::string StringValue;
};
