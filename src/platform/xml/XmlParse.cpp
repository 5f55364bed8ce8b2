#include "platform/xml/XmlParse.h"

#include "platform/text/HexDigits.h"

#include <array>
#include <cstdint>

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

}  // namespace

std::string EscapeStrayAmpersands(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size());
    enum class State { Text, Tag, Value };
    State state = State::Text;
    char quote = '\0';
    std::size_t pos = 0;
    while (pos < xml.size()) {
        const char c = xml[pos];
        const std::string_view rest = xml.substr(pos);
        if (state == State::Text && c == '<') {
            const LiteralMarkup* literal = nullptr;
            for (const LiteralMarkup& markup : kLiteralMarkup) {
                if (rest.starts_with(markup.start)) {
                    literal = &markup;
                    break;
                }
            }
            if (literal) {
                const std::size_t end = rest.find(literal->end, literal->start.size());
                const std::size_t length = end == std::string_view::npos ? rest.size() : end + literal->end.size();
                out.append(rest.substr(0, length));
                pos += length;
                continue;
            }
            state = State::Tag;
        } else if (state == State::Tag && (c == '"' || c == '\'')) {
            state = State::Value;
            quote = c;
        } else if (state == State::Tag && c == '>') {
            state = State::Text;
        } else if (state == State::Value && c == quote) {
            state = State::Tag;
        } else if (state != State::Tag && c == '&' && !StartsKnownReference(rest)) {
            out += "&amp;";
            ++pos;
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

tinyxml2::XMLError ParseXml(tinyxml2::XMLDocument& document, std::string_view xml)
{
    const std::string escaped = EscapeStrayAmpersands(xml);
    return document.Parse(escaped.data(), escaped.size());
}

}  // namespace zb
