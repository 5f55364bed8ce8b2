#pragma once
// The metrics of the selected font in logical units (TEXTMETRIC). Height is the
// cell height, ascent + descent; internal leading is the cell height less the em
// height. Overhang is always 0: no synthesised bold or italic is drawn.
#include <cstdint>

namespace zb {

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
    int32_t overhang = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
};

}  // namespace zb
