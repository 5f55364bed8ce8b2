/*
 * Builds a window skin from its XML definition in two steps. CreateSkin reads the root's bitmap
 * file name and the caption colours, offsets and font. ParseSkinElements then needs skin.image to
 * hold the picture and bottomUp its row order; it fills the frame pieces and buttons. Each piece
 * or button goes into a fixed array at the position of its name in kPieceNames or kButtonNames.
 * Picture rectangles are stored in the file's row order, and ImageRect turns them back into image
 * coordinates. Validation refuses edges with no length and pictures outside the bitmap, and each
 * sized piece then gets a shape region.
 */
#include "framework/SkinDefinition.h"

#include "framework/ColorKeyRegion.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/HexDigits.h"
#include "platform/text/LeadingInteger.h"

#include <QColor>

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

using tinyxml2::XMLElement;

namespace {

// The colour that marks transparent pixels in frame pictures; it is handed to ColorKeyRegion.
constexpr QRgb kTransparentKey = qRgb(255, 0, 255);

constexpr std::array<std::string_view, 8> kPieceNames = {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT",
                                                         "LEFT",    "RIGHT",    "TOP",        "BOTTOM"};
constexpr std::array<std::string_view, 8> kButtonNames = {"ICON",    "CLOSE", "MIN",  "MAX",
                                                          "RESTORE", "PIN1",  "PIN2", "ROLLUP"};

// Matches the element's name attribute without regard to ASCII case. A missing or unknown name
// gives -1, and the caller skips that element.
int IndexOf(const std::array<std::string_view, 8>& names, const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (zb::EqualsIgnoreAsciiCase(name, names[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// Sizes and positions far beyond any picture are cut, so sums of them cannot overflow.
int IntAttribute(const XMLElement& element, const char* name)
{
    // Each value stays within ±1,000,000, so sums such as x + width stay within ±2,000,000, well
    // inside int.
    constexpr int kLimit = 1000000;
    return std::clamp(zb::ParseLeadingInteger(element.Attribute(name)), -kLimit, kLimit);
}

// A picture rectangle from the definition's top-down coordinates, turned
// into the file's row order; none when x is negative.
SkinRect SourceRect(int x, int y, int width, int height, int rows, bool bottomUp)
{
    // A negative x means the state has no picture, and the default rectangle stands for it.
    if (x < 0)
        return {};
    // Example: in a bottom-up bitmap of 100 rows, y 10 with height 20 becomes y 70, covering rows
    // 70 to 90. ImageRect later maps this back to a top of 100 - 90 = 10.
    if (bottomUp)
        y = rows - y - height;
    return {x, y, x + width, y + height};
}

bool InsideImage(const SkinDefinition& skin, const SkinRect& source)
{
    // An empty rectangle passes, and so does one of zero width or zero height, wherever it lies.
    if (source.IsEmpty())
        return true;
    return QRect(QPoint(0, 0), skin.image.size()).contains(skin.ImageRect(source)) || source.left == source.right ||
        source.top == source.bottom;
}

}  // namespace

QColor ToQColor(ColorRef color)
{
    // ColorRef keeps red in the low byte, green in the next byte and blue in the third, as
    // ParseSkinColor builds it.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// In a top-down file, the stored rectangle already is the image rectangle.
QRect SkinDefinition::ImageRect(const SkinRect& source) const
{
    if (!bottomUp)
        return source.ToQRect();
    const int rows = image.height();
    return QRect(source.left, rows - source.bottom, source.right - source.left, source.bottom - source.top);
}

ColorRef ParseSkinColor(const char* text)
{
    // Leading '#', spaces and tabs are stripped, as is trailing white space. Anything other than
    // exactly six characters left gives 0.
    std::string_view value = text ? text : "";
    while (!value.empty() && (value.front() == '#' || value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    if (value.size() != 6)
        return 0;
    // A character that is no hex digit counts as 0.
    auto digit = [&](size_t at) { return static_cast<ColorRef>(std::max(zb::HexDigitValue(value[at]), 0)); };
    auto pair = [&](size_t at) { return digit(at) * 16 + digit(at + 1); };
    // Example: "#FF8000" gives the pairs 255, 128 and 0, so 0x0080FF, which ToQColor reads as red
    // 255, green 128, blue 0.
    return pair(0) | pair(2) << 8 | pair(4) << 16;
}

std::unique_ptr<SkinDefinition> CreateSkin(const tinyxml2::XMLDocument& document)
{
    // Without a skindefinition root element no skin is made, and the caller gets null.
    const XMLElement* root = document.FirstChildElement("skindefinition");
    if (!root)
        return nullptr;
    auto skin = std::make_unique<SkinDefinition>();
    if (const char* file = root->Attribute("bmpfile"))
        skin->bitmapFile = file;
    CaptionStyle& caption = skin->caption;
    caption.activeColor = ParseSkinColor(root->Attribute("activecaption"));
    caption.shadeColor = ParseSkinColor(root->Attribute("shadecaption"));
    caption.inactiveColor = ParseSkinColor(root->Attribute("inactivecaption"));
    caption.offsetX = IntAttribute(*root, "captionoffsetx");
    caption.offsetY = IntAttribute(*root, "captionoffsety");
    const char* bold = root->Attribute("captionbold");
    caption.font.setStyleHint(QFont::SansSerif);
    // The caption is bold only for "TRUE" in any ASCII case; any other value, or no attribute,
    // gives normal weight. The pixel size is set only when positive, and the family only when
    // given.
    caption.font.setWeight(bold && zb::EqualsIgnoreAsciiCase(bold, "TRUE") ? QFont::Bold : QFont::Normal);
    if (const int size = IntAttribute(*root, "captionfontsizepx"); size > 0)
        caption.font.setPixelSize(size);
    if (const char* face = root->Attribute("captionfont"))
        caption.font.setFamily(QString::fromUtf8(face));
    return skin;
}

bool ParseSkinElements(const tinyxml2::XMLDocument& document, SkinDefinition& skin, std::string& error)
{
    const XMLElement* root = document.FirstChildElement("skindefinition");
    // Both rows and bottomUp turn the definition's coordinates into file order, and the checks
    // below measure rectangles against the image, so the picture must already be there.
    if (!root || skin.image.isNull()) {
        error = "no skin definition or no picture";
        return false;
    }
    const int rows = skin.image.height();
    for (const XMLElement* element = root->FirstChildElement("borderelement"); element;
         element = element->NextSiblingElement("borderelement")) {
        const int index = IndexOf(kPieceNames, element->Attribute("name"));
        if (index < 0)
            continue;
        // A later element with the same name overwrites the earlier one's values in the same slot.
        BorderElement& piece = skin.borders[static_cast<size_t>(index)];
        piece.width = IntAttribute(*element, "width");
        piece.height = IntAttribute(*element, "height");
        piece.activeRect = SourceRect(IntAttribute(*element, "activex"), IntAttribute(*element, "activey"), piece.width,
                                      piece.height, rows, skin.bottomUp);
        piece.inactiveRect = SourceRect(IntAttribute(*element, "inactivex"), IntAttribute(*element, "inactivey"),
                                        piece.width, piece.height, rows, skin.bottomUp);
    }
    for (const XMLElement* element = root->FirstChildElement("button"); element;
         element = element->NextSiblingElement("button")) {
        const int index = IndexOf(kButtonNames, element->Attribute("name"));
        if (index < 0)
            continue;
        SkinButton& button = skin.buttons[static_cast<size_t>(index)];
        const char* align = element->Attribute("align");
        // Anything other than LEFT, including a missing align attribute, gives 1.
        button.align = align && zb::EqualsIgnoreAsciiCase(align, "LEFT") ? 0 : 1;
        button.offsetX = IntAttribute(*element, "offsetx");
        button.offsetY = IntAttribute(*element, "offsety");
        button.width = IntAttribute(*element, "width");
        button.height = IntAttribute(*element, "height");
        auto state = [&](const char* x, const char* y) {
            return SourceRect(IntAttribute(*element, x), IntAttribute(*element, y), button.width, button.height, rows,
                              skin.bottomUp);
        };
        button.activeRect = state("activex", "activey");
        button.inactiveRect = state("inactivex", "inactivey");
        button.hoverRect = state("hooverx", "hoovery");
        button.pressedRect = state("pressedx", "pressedy");
    }

    // An edge is filled copy by copy along its length, so a piece without
    // length would never fill it; pictures must lie inside the bitmap.
    for (const int edge : {TOP, BOTTOM}) {
        if (skin.borders[static_cast<size_t>(edge)].width <= 0) {
            error = "a top or bottom piece without width";
            return false;
        }
    }
    for (const int edge : {LEFT, RIGHT}) {
        if (skin.borders[static_cast<size_t>(edge)].height <= 0) {
            error = "a left or right piece without height";
            return false;
        }
    }
    // Negative sizes are refused for every slot of the array, not only for the pieces named in the
    // document.
    for (const BorderElement& piece : skin.borders) {
        if (piece.width < 0 || piece.height < 0 || !InsideImage(skin, piece.activeRect) ||
            !InsideImage(skin, piece.inactiveRect)) {
            error = "a frame piece outside the bitmap";
            return false;
        }
    }
    for (const SkinButton& button : skin.buttons) {
        if (button.width < 0 || button.height < 0 || !InsideImage(skin, button.activeRect) ||
            !InsideImage(skin, button.inactiveRect) || !InsideImage(skin, button.hoverRect) ||
            !InsideImage(skin, button.pressedRect)) {
            error = "a button picture outside the bitmap";
            return false;
        }
    }
    for (BorderElement& piece : skin.borders) {
        // Pieces of zero size get no new region here.
        if (piece.width <= 0 || piece.height <= 0)
            continue;
        // A piece without a picture (negative x) is drawn from nothing, so
        // nothing of it is transparent: its shape is its whole rectangle.
        piece.region = piece.activeRect.IsEmpty()
            ? QRegion(0, 0, piece.width, piece.height)
            : zb::ColorKeyRegion(skin.image.copy(skin.ImageRect(piece.activeRect)), kTransparentKey);
    }
    return true;
}
