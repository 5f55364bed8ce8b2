#pragma once
// One registered skin: the bitmap, the caption style, the eight frame pieces
// and the eight caption buttons, read from a "skindefinition" XML element.
//
// Source rectangles are kept in the bitmap file's own row order, as the
// definition's coordinates are turned for a bottom-up file; ImageRect turns
// them back into the top-down picture.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// Frame pieces.
inline constexpr int TOPLEFT = 0;
inline constexpr int TOPRIGHT = 1;
inline constexpr int BOTTOMLEFT = 2;
inline constexpr int BOTTOMRIGHT = 3;
inline constexpr int LEFT = 4;
inline constexpr int RIGHT = 5;
inline constexpr int TOP = 6;
inline constexpr int BOTTOM = 7;
// Caption buttons.
inline constexpr int ICON = 0;
inline constexpr int CLOSE = 1;
inline constexpr int MIN = 2;
inline constexpr int MAX = 3;
inline constexpr int RESTORE = 4;
inline constexpr int PIN1 = 5;
inline constexpr int PIN2 = 6;
inline constexpr int ROLLUP = 7;

// A rectangle by its edges, right and bottom exclusive; all zero is "none".
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const SkinRect&) const = default;
};

// Colours as 0x00BBGGRR.
using ColorRef = uint32_t;
inline constexpr ColorRef kNoShadeColor = 0x00FF00FF;  // magenta
QColor ToQColor(ColorRef color);

struct CaptionStyle {
    ColorRef activeColor = 0;
    ColorRef shadeColor = 0;
    ColorRef inactiveColor = 0;
    int offsetX = 0;
    int offsetY = 0;
    QFont font;
};

struct BorderElement {
    SkinRect activeRect;
    SkinRect inactiveRect;
    int width = 0;
    int height = 0;
    QRegion region;  // opaque pixels of the active picture, piece coordinates
};

struct SkinButton {
    SkinRect activeRect;
    SkinRect inactiveRect;
    SkinRect hoverRect;
    SkinRect pressedRect;
    int width = 0;
    int height = 0;
    int align = 1;  // 0 from the window's left edge, 1 from its right edge
    int offsetX = 0;
    int offsetY = 0;
};

struct SkinDefinition {
    QImage image;  // top-down, null until the bitmap is read
    bool bottomUp = false;
    CaptionStyle caption;
    std::array<BorderElement, 8> borders;
    std::array<SkinButton, 8> buttons;
    std::string bitmapFile;

    // The top-down picture area of a source rectangle.
    QRect ImageRect(const SkinRect& source) const;
};

// "#RRGGBB" (leading '#' and blanks, trailing white space ignored; any case)
// as 0x00BBGGRR; anything not six characters long is black.
ColorRef ParseSkinColor(const char* text);

// A new definition with the caption style of the document's "skindefinition"
// element; null without one.
std::unique_ptr<SkinDefinition> CreateSkin(const tinyxml2::XMLDocument& document);

// Reads the pieces and buttons into a skin whose picture is loaded, and
// makes the piece shapes. False, with the reason, for a definition that
// cannot be drawn: an edge piece without length, a size below zero, or a
// picture outside the bitmap.
bool ParseSkinElements(const tinyxml2::XMLDocument& document, SkinDefinition& skin, std::string& error);
