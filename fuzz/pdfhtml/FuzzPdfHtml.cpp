// Runs arbitrary markup through the PDF run list: parse, word split and line
// layout with a measure that grows with the run's size, as the exporter's does.
#include "pdf/CPdfHtmlText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

PdfRunSize Measure(const std::string& text, const CPdfHtmlRun* run, void*)
{
    const std::int64_t width = static_cast<std::int64_t>(text.size()) * run->m_size;
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    };
    return {clamp(width), clamp(std::int64_t{run->m_size} * 3)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the box width; the rest is the markup.
    const std::int32_t width = (data[0] << 8 | data[1]) - 100;
    CPdfHtmlText html;
    html.m_defaultStyle.m_face = "Arial";
    html.m_defaultStyle.m_size = 10;
    html.Parse(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    html.SplitWords();
    html.LayoutLines(width, 0, Measure, nullptr);
    return 0;
}
