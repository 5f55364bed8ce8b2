#pragma once
// A font description with the fields of a LOGFONT. The height is in logical
// units: negative selects by character (em) height, positive by cell height
// (ascent + descent), 0 a default size of 12 points. Escapement is the angle of
// the baseline in tenths of a degree, counter-clockwise as seen. Width,
// orientation and the byte fields after strikeOut are carried for callers that
// copy whole descriptions; drawing does not use them.
#include <cstdint>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace zb {

struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 1;  // DEFAULT_CHARSET
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName = "Arial";

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace zb
