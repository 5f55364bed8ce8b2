// TextToDouble on arbitrary text: never a value that is not finite, and the
// same number whichever separator the text is written with.
#include "common/numbertext/TextToDouble.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double withPoint = TextToDouble(text, '.');
    if (!std::isfinite(withPoint) || !std::isfinite(TextToDouble(text, ',')))
        std::abort();
    if (text.find(',') == std::string::npos) {
        std::string withComma = text;
        for (char& c : withComma)
            if (c == '.')
                c = ',';
        const double read = TextToDouble(withComma, ',');
        if (read != withPoint && !(std::isnan(read) && std::isnan(withPoint)))
            std::abort();
    }
    return 0;
}
