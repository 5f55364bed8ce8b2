#pragma once
// A pen as CreatePen makes it: style, width in logical units (0 and 1 draw one
// device pixel) and colour. Dashed and dotted styles apply to pens of one
// device pixel; wider styled pens draw solid, as in GDI.
#include "platform/gdi/GdiTypes.h"

namespace zb {

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = RGB(0, 0, 0);

    static Pen Solid(int width, COLORREF color) { return Pen{PS_SOLID, width, color}; }
    static Pen Null() { return Pen{PS_NULL, 0, 0}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

}  // namespace zb
