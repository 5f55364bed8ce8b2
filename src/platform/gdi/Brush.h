#pragma once
// A brush: a solid colour, or the null brush that fills nothing.
#include "platform/gdi/GdiTypes.h"

namespace zb {

struct Brush {
    bool null = false;
    COLORREF color = RGB(255, 255, 255);

    static Brush Solid(COLORREF color) { return Brush{false, color}; }
    static Brush Null() { return Brush{true, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

}  // namespace zb
