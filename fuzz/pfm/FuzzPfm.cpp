// Converts arbitrary bytes as a PFM file to AFM text and parses the result,
// as the Type 1 loader does with an installed font's metrics.
#include "pdf/CPdfType1Font.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const std::uint8_t> pfm(data, size);
    (void)CPdfType1Font::ReadPfmFontName(pfm);
    std::string afm;
    if (CPdfType1Font::MakeAfmText(pfm, afm)) {
        std::istringstream text(afm);
        CPdfAfmFont font;
        (void)font.ParseAfm(text);
    }
    return 0;
}
