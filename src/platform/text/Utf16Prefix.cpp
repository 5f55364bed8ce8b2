#include "platform/text/Utf16Prefix.h"

namespace zb {

namespace {

// The bytes of the UTF-8 sequence that the byte starts; 1 for a stray byte.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

std::string_view Utf16Prefix(std::string_view text, std::size_t units, bool crLfAsOne)
{
    std::size_t at = 0;
    std::size_t used = 0;
    while (at < text.size()) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (crLfAsOne && text.compare(at, 2, "\r\n") == 0)
            length = 2;
        const std::size_t needs = length == 4 ? 2 : 1;
        if (used + needs > units || at + length > text.size())
            break;
        used += needs;
        at += length;
    }
    return text.substr(0, at);
}

}  // namespace zb
