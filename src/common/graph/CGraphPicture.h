#pragma once
// The vector drawing of one graph in an 800 x 600 design space (origin top
// left, y down): five font heights, lines drawn first, then texts. It travels
// between programs and into documents as text, records each ended by "~":
//
//   F|h0|h1|h2|h3|h4~                     font heights
//   L|x|y|x2|y2|color|penWidth~          one per line, in order
//   T|x|y|align|angle|color|font|text~   one per text, in order
//
// Numbers are decimal int32; colours are 0x00BBGGRR values. The text is the
// record's last field, so it may hold "|"; it never holds "~" (AddText turns
// one into a small tilde, U+02DC, which looks alike). Reading drops lines of
// pen width 0, texts of font 0 and trailing blanks of a text, and stops at an
// empty record; numbers that do not parse read as 0, numbers beyond int32
// as its nearest end.
//
// Font indices: 1 marker labels, 2 axis captions, 3 title, 4 tick labels.
//
// FromString keeps the text and reads it when the picture is first used: a
// sizing run brings a picture of every graph of every meter, and the user
// looks at few of them.
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LogFont.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GraphLine {
    int32_t x = 0;
    int32_t y = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    zb::COLORREF color = 0;
    uint8_t penWidth = 0;  // device pixels, not scaled
};

struct GraphText {
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
    zb::COLORREF color = 0;
    uint8_t font = 0;  // index into the font heights
    int32_t align = 0;  // TA_ flags: 0 left/top, 2 right, 6 centre
    int32_t angle = 0;  // escapement in degrees, counter-clockwise
};

class CGraphPicture {
public:
    static constexpr int32_t kDesignWidth = 800;
    static constexpr int32_t kDesignHeight = 600;
    static constexpr int32_t kFontCount = 5;

    CGraphPicture() = default;
    // A copy is what the reader makes of the source's text form: lines of pen
    // width 0 and texts of font 0 dropped, trailing blanks, line ends, tabs,
    // backspaces and "|" trimmed from texts.
    CGraphPicture(const CGraphPicture& other);
    CGraphPicture& operator=(const CGraphPicture& other);
    CGraphPicture(CGraphPicture&&) noexcept = default;
    CGraphPicture& operator=(CGraphPicture&&) noexcept = default;

    void Clear();
    // The pen width is kept as its low byte. Returns the line's index.
    int32_t AddLine(int32_t x, int32_t y, int32_t x2, int32_t y2, int32_t color, int32_t penWidth);
    void AddText(const GraphText& text);
    // Ignores an index outside 0..4; returns the index.
    int32_t SetFontHeight(int32_t index, int32_t height);
    // 0 for an index outside 0..4.
    int32_t GetFontHeight(int32_t index) const;

    std::string ToString() const;
    // Replaces the picture with the one the text describes (read on first
    // use); always 1.
    int FromString(std::string_view text);

    // The text's font at the scale: "Arial", em height font height x scale,
    // rounded; escapement and orientation angle x 10. Nothing for a font
    // index of 5 or more.
    std::optional<zb::LogFont> CreateFont(const GraphText& text, double scale) const;
    // The text's extent in its font at scale 1 on the display; (0, 0) when no
    // font can be made. Design units count as display pixels.
    zb::Size GetTextExtent(const GraphText& text) const;

    const std::vector<GraphLine>& Lines() const
    {
        ReadPending();
        return m_lines;
    }
    const std::vector<GraphText>& Texts() const
    {
        ReadPending();
        return m_texts;
    }

private:
    // FromString(other.ToString()) without the text in between.
    void CopyNormalised(const CGraphPicture& other);
    // Reads the text FromString kept, if any, into the picture.
    void ReadPending() const
    {
        if (m_pending)
            Read();
    }
    void Read() const;

    // The picture is read from m_pending on first use, so these change in const calls.
    mutable std::optional<std::string> m_pending;
    mutable std::vector<GraphLine> m_lines;
    mutable std::vector<GraphText> m_texts;
    mutable std::array<int32_t, kFontCount> m_fontHeights{};
};
