// Parses arbitrary bytes as a TrueType file held in memory and measures with
// whatever loads: every table offset, length and count comes from the input.
#include "pdf/CPdfTtfFont.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPdfTtfFont font;
    if (font.ParseTtfData({data, size}, "fuzz.ttf")) {
        (void)font.GetTextWidth("Sizing \x80\x7F\xFF", 10.0);
        (void)font.GetAdvanceWidth(0xFFFF);
    }
    return 0;
}
