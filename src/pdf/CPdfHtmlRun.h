#pragma once
// One styled piece of an htmltext element's text, as laid out for PDF.
#include <cstdint>
#include <string>

class CPdfHtmlRun {
public:
    static constexpr std::int32_t ALIGN_LEFT = 0;
    static constexpr std::int32_t ALIGN_RIGHT = 1;
    static constexpr std::int32_t ALIGN_CENTER = 2;

    // Empty texts, numbers and flags 0, line -1.
    void Clear();
    // Clear, then the text and the style of other; no break, no layout.
    void CopyFrom(const CPdfHtmlRun& other);

    std::string m_text;
    std::string m_face;
    std::int32_t m_bold = 0;
    std::int32_t m_italic = 0;
    std::int32_t m_underline = 0;
    std::int32_t m_size = 0;
    std::int32_t m_align = ALIGN_LEFT;
    std::uint32_t m_color = 0;  // COLORREF, red in the low byte
    std::int32_t m_breakAfter = 0;
    std::int32_t m_x = 0;  // template units from the element's left edge
    std::int32_t m_y = 0;  // baseline below the element's top edge (height while laying out)
    std::int32_t m_line = -1;
};
