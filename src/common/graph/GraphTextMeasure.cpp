#include "common/graph/GraphTextMeasure.h"

#include <QGuiApplication>

#include <map>
#include <tuple>

namespace {

// What decides a text's extent: the font's fields and the text itself.
struct ExtentKey {
    zb::LogFont font;
    std::string text;

    friend bool operator<(const ExtentKey& a, const ExtentKey& b)
    {
        const auto fields = [](const ExtentKey& k) {
            const zb::LogFont& f = k.font;
            return std::tie(f.height, f.width, f.escapement, f.orientation, f.weight, f.italic, f.underline,
                            f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily,
                            f.faceName, k.text);
        };
        return fields(a) < fields(b);
    }
};

// Tick labels vary with the data; past this many the memory is given back.
constexpr size_t kMaxRemembered = 4096;

std::map<ExtentKey, zb::Size>& RememberedExtents()
{
    // Per thread: fonts come from the thread's own font engines.
    thread_local std::map<ExtentKey, zb::Size> extents;
    return extents;
}

}  // namespace

zb::Size GraphTextMeasure::Extent(const CGraphPicture& picture, const GraphText& text, double scale)
{
    const std::optional<zb::LogFont> font = picture.CreateFont(text, scale);
    if (!font)
        return {};
    std::map<ExtentKey, zb::Size>& extents = RememberedExtents();
    ExtentKey key{*font, text.text};
    if (const auto found = extents.find(key); found != extents.end())
        return found->second;
    const zb::Size extent = Measure(*font, text.text);
    // Without an application there are no fonts yet: such an extent is not final.
    if (!QGuiApplication::instance())
        return extent;
    if (extents.size() >= kMaxRemembered)
        extents.clear();
    extents.emplace(std::move(key), extent);
    return extent;
}

zb::Size GraphTextMeasure::Measure(const zb::LogFont& font, const std::string& text)
{
    if (!m_display) {
        m_display.emplace(zb::DeviceContext::CreateDisplay());
        m_display->SetMapMode(zb::MM_TEXT);
    }
    if (m_selected != font) {
        m_display->SelectFont(font);
        m_selected = font;
    }
    return m_display->GetTextExtent(text);
}
