// Parses arbitrary bytes as Adobe Font Metrics text and measures with the result.
#include "pdf/CPdfAfmFont.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    CPdfAfmFont font;
    if (font.ParseAfm(text))
        (void)font.GetTextWidth("Sizing \x80\xFF", 12.0);
    return 0;
}
