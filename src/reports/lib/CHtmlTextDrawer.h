#pragma once
// Lays out and draws a small HTML-like markup in a rectangle of a device
// context, in two passes: the first measures the lines (with font metrics,
// drawing nothing), the second draws each line at the start and baseline the
// first found, so that lines can be centred or right-aligned.
//
// Tags: br, b, i, u, s (and their closing forms), p with align='left',
// 'right' or 'center', a (drawn underlined in the link colour), font with
// size='1'..'7' or 'NNpt', color='#rrggbb' and face='...'. Other tags are
// ignored; "\n" breaks a line and "\r" is dropped.
#include "reports/lib/ReportForward.h"

#include "platform/gdi/DeviceContext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CHtmlTextDrawer {
public:
    // Saved styles beyond this depth are not kept.
    static constexpr std::size_t kMaxStyleDepth = 256;

    struct LineRecord {
        std::int32_t startX = 0;
        std::int32_t top = 0;
        std::int32_t endX = 0;
        std::int32_t bottom = 0;
        std::int32_t baseline = 0;
    };

    explicit CHtmlTextDrawer(std::string markup);
    virtual ~CHtmlTextDrawer() = default;

    void SetPhysicalResolution(bool physical) { m_physicalResolution = physical; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    double GetZoom() const { return m_zoom; }
    void SetText(std::string markup) { m_markup = std::move(markup); }

    // Draws the markup in the rectangle (logical units). With calculateOnly
    // nothing is drawn and the rectangle receives the size the text needs.
    void Draw(zb::DeviceContext* dc, zb::Rect& rect, bool calculateOnly);

    // The lines of the last layout.
    const std::vector<LineRecord>& GetLines() const { return m_lines; }

    // The link colour: the registry's "Anchor Color" as "r,g,b", else magenta.
    static zb::COLORREF GetLinkColor();
    // A colour "#rrggbb" (the rule of report colours).
    static zb::COLORREF ParseHtmlColor(std::string_view text);

private:
    struct Style {
        zb::LogFont font;
        zb::COLORREF color = 0;
        std::int32_t align = 0;  // 0 left, 2 right, 6 centred
    };

    void RunPass();
    void HandleTag(const std::string& tag);
    void AddText(std::string_view text);
    void BeginLine();
    void OutputRun(std::string_view text);
    void NewLine();
    std::int32_t PointsToHeight(double points) const;
    void PushStyle();
    void PopStyle();
    void ApplyFont();
    void SelectCurrentFont();
    void ApplyFontAndColor();
    std::int32_t TextWidth(std::string_view text) const;
    // Bytes of the longest prefix of whole characters no wider than available.
    std::size_t FittingPrefix(std::string_view word, std::int64_t available) const;

    std::string m_markup;
    Style m_current;
    std::vector<Style> m_styleStack;
    std::vector<LineRecord> m_lines;
    std::int32_t m_lineIndex = -1;
    std::int32_t m_ySign = 1;
    bool m_measuring = false;
    zb::Rect m_rect;
    zb::DeviceContext* m_target = nullptr;
    std::int32_t m_widestLine = 0;
    std::int32_t m_nextLineTop = 0;
    zb::COLORREF m_linkColor;
    double m_zoom = 1.0;
    bool m_lineOpen = false;
    bool m_linesExhausted = false;
    bool m_stopAtBottom = false;
    std::int32_t m_lineHeight = 0;
    std::int32_t m_lineAscent = 0;
    std::int32_t m_currentX = 0;
    std::int32_t m_baseline = 0;
    double m_resolutionX = 72.0;
    double m_resolutionY = 72.0;
    bool m_physicalResolution = false;
};
