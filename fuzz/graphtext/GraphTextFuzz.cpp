// Arbitrary text into CGraphPicture::FromString. Reading never fails; what
// it reads writes a text form that reads back to the same picture, and
// copies (which go through the text form) agree with it.
#include "common/graph/CGraphPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CGraphPicture picture;
    Check(picture.FromString(text) == 1);
    const std::string written = picture.ToString();

    CGraphPicture read;
    read.FromString(written);
    Check(read.ToString() == written);
    Check(read.Lines().size() == picture.Lines().size());
    Check(read.Texts().size() == picture.Texts().size());
    for (const GraphLine& line : read.Lines())
        Check(line.penWidth != 0);
    for (const GraphText& item : read.Texts())
        Check(item.font != 0 && item.text.find('~') == std::string::npos);

    const CGraphPicture copy(picture);
    Check(copy.ToString() == written);
    return 0;
}
