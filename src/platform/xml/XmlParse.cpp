#include "platform/xml/XmlParse.h"

#include "platform/text/HexDigits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

namespace zb {
namespace {

bool IsDigit(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// "&#65;" or "&#x41;" naming a character the parser turns into valid UTF-8;
// "&#0;" would end the text and surrogates or values past U+10FFFF are not
// characters at all.
bool IsCharacterReference(std::string_view rest)
{
    if (!rest.starts_with("&#"))
        return false;
    std::size_t pos = 2;
    const bool hex = pos < rest.size() && (rest[pos] == 'x');
    if (hex)
        ++pos;
    const std::size_t first = pos;
    uint32_t value = 0;
    // Eight digits keep the value far from overflowing.
    while (pos < rest.size() && pos - first < 8 && IsDigit(rest[pos], hex)) {
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(HexDigitValue(rest[pos]));
        ++pos;
    }
    if (pos == first || pos >= rest.size() || rest[pos] != ';')
        return false;
    return value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

bool StartsKnownReference(std::string_view rest)
{
    static constexpr std::array<std::string_view, 5> kEntities = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const std::string_view entity : kEntities) {
        if (rest.starts_with(entity))
            return true;
    }
    return IsCharacterReference(rest);
}

// Markup whose content the parser takes literally, with its end.
struct LiteralMarkup {
    std::string_view start;
    std::string_view end;
};

constexpr std::array<LiteralMarkup, 4> kLiteralMarkup = {{
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
    {"<!", ">"},
}};

const LiteralMarkup* LiteralMarkupAt(std::string_view rest)
{
    if (rest.size() < 2 || (rest[1] != '!' && rest[1] != '?'))
        return nullptr;
    for (const LiteralMarkup& markup : kLiteralMarkup) {
        if (rest.starts_with(markup.start))
            return &markup;
    }
    return nullptr;
}

// A name character as tinyxml2 takes it (any byte of a multi-byte character is one).
bool IsNameChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) || c == '_' || c == ':' || c == '-' || c == '.';
}

// Where an element carries more attributes than the parser is given.
struct CrowdedElement {
    std::string name;
    int line = 1;  // of its first attribute too many
};

CrowdedElement CrowdedElementAt(std::string_view xml, std::size_t tagStart, std::size_t attributePos)
{
    std::size_t nameEnd = tagStart + 1;
    while (nameEnd < xml.size() && IsNameChar(xml[nameEnd]))
        ++nameEnd;
    const auto breaks = std::count(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(attributePos), '\n');
    return {std::string(xml.substr(tagStart + 1, nameEnd - tagStart - 1)), 1 + static_cast<int>(breaks)};
}

// The text as the parser is given it, or the element that keeps it from the parser.
struct ScannedXml {
    std::string escaped;
    std::optional<CrowdedElement> crowded;
};

enum class Place { Text, Tag, Value };

// The characters that mean something in a place; the others go as they are.
std::string_view MarksIn(Place place, char quote)
{
    if (place == Place::Text)
        return "<&";
    if (place == Place::Tag)
        return "\"'=>";
    return quote == '"' ? "\"&" : "'&";
}

// One pass over the text as tinyxml2 reads it: every stray "&" in texts and
// attribute values escaped, and the attributes of each tag counted by their
// "=" outside values; it stops at the first tag with more than maxAttributes.
ScannedXml ScanXml(std::string_view xml, std::size_t maxAttributes)
{
    ScannedXml scanned;
    std::string& out = scanned.escaped;
    out.reserve(xml.size());
    Place place = Place::Text;
    char quote = '\0';
    std::size_t tagStart = 0;
    std::size_t attributes = 0;
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const std::size_t mark = std::min(xml.find_first_of(MarksIn(place, quote), pos), xml.size());
        out.append(xml.substr(pos, mark - pos));
        pos = mark;
        if (pos == xml.size())
            break;
        const char c = xml[pos];
        const std::string_view rest = xml.substr(pos);
        if (place == Place::Text && c == '<') {
            if (const LiteralMarkup* literal = LiteralMarkupAt(rest)) {
                const std::size_t end = rest.find(literal->end, literal->start.size());
                const std::size_t length = end == std::string_view::npos ? rest.size() : end + literal->end.size();
                out.append(rest.substr(0, length));
                pos += length;
                continue;
            }
            place = Place::Tag;
            tagStart = pos;
            attributes = 0;
        } else if (place == Place::Tag && (c == '"' || c == '\'')) {
            place = Place::Value;
            quote = c;
        } else if (place == Place::Tag && c == '=') {
            if (++attributes > maxAttributes) {
                scanned.crowded = CrowdedElementAt(xml, tagStart, pos);
                return scanned;
            }
        } else if (place == Place::Tag && c == '>') {
            place = Place::Text;
        } else if (place == Place::Value && c == quote) {
            place = Place::Tag;
        } else if (place != Place::Tag && c == '&' && !StartsKnownReference(rest)) {
            out += "&amp;";
            ++pos;
            continue;
        }
        out += c;
        ++pos;
    }
    return scanned;
}

// tinyxml2 sets its errors only while it parses: the element on its line
// with one attribute twice gives the document the error, name and line
// that its refusal of the element itself would give.
tinyxml2::XMLError Refuse(tinyxml2::XMLDocument& document, const CrowdedElement& crowded)
{
    const std::string fault =
        std::string(static_cast<std::size_t>(crowded.line - 1), '\n') + "<" + crowded.name + " a='' a=''/>";
    return document.Parse(fault.data(), fault.size());
}

}  // namespace

std::string EscapeStrayAmpersands(std::string_view xml)
{
    return ScanXml(xml, std::numeric_limits<std::size_t>::max()).escaped;
}

tinyxml2::XMLError ParseXml(tinyxml2::XMLDocument& document, std::string_view xml)
{
    const ScannedXml scanned = ScanXml(xml, kMaxXmlAttributes);
    if (scanned.crowded)
        return Refuse(document, *scanned.crowded);
    return document.Parse(scanned.escaped.data(), scanned.escaped.size());
}

}  // namespace zb
