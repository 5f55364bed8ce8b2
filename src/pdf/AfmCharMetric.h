#pragma once
// One glyph of an AFM text's character-metrics section.
#include <cstdint>
#include <string>

struct AfmCharMetric {
    std::int32_t code = -1;  // -1: unencoded
    std::int32_t width = 250;
    std::string name;
    std::int32_t llx = 0, lly = 0, urx = 0, ury = 0;
};
