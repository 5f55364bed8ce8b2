#pragma once
#include "platform/gdi/GdiTypes.h"

namespace zb {

// The colour of a system colour index (COLOR_WINDOW, COLOR_WINDOWTEXT,
// COLOR_BTNFACE) from the application palette, or the usual defaults without
// an application; 0 for other indices.
COLORREF GetSysColor(int index);

}  // namespace zb
