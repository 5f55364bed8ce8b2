#include "pdf/WinAnsi.h"

#include "platform/text/Cp1252.h"

#include <string>

char16_t WinAnsiToUnicode(std::uint8_t code)
{
    if (code == 0x7F)
        return 0x2302;
    if (code < 0x80 || code >= 0xA0)
        return code;
    // The high block comes from the one code-page table of the platform layer.
    const std::string utf8 = zb::Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    const auto byte = [&](size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 2)
        return static_cast<char16_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    return static_cast<char16_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
}
