/*
 * Writes a tinyxml2 element tree as indented XML text, four spaces per level, escaping text and
 * attribute values itself. AppendElement recurses through the child elements. An element without
 * children closes itself, one whose only child is text goes on a single line, and any other has
 * just its child elements written, each on its own lines.
 */
#include "app/document/XmlTreeText.h"

#include <tinyxml2.h>

#include <cstdio>

namespace {

// A text of blanks only would be read back as no text at all: its first blank
// goes as a character reference.
void AppendElementText(std::string_view text, std::string& out)
{
    if (!text.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
        out += "&#x20;";
        text.remove_prefix(1);
    }
    out += EscapeXmlText(text);
}

void AppendElement(const tinyxml2::XMLElement& element, int depth, std::string& out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    out += indent;
    out += '<';
    out += element.Name();
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        out += ' ';
        out += attribute->Name();
        out += "=\"";
        out += EscapeXmlText(attribute->Value());
        out += '"';
    }

    const tinyxml2::XMLNode* first = element.FirstChild();
    if (!first) {
        out += "/>\n";
        return;
    }
    // Example: <a>x</a> stays on one line. An element with text beside elements, or with a
    // comment, takes the else branch, where only element children are written.
    if (first->ToText() && !first->NextSibling()) {
        out += '>';
        AppendElementText(first->Value(), out);
    } else {
        out += ">\n";
        for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement())
            AppendElement(*child, depth + 1, out);
        out += indent;
    }
    out += "</";
    out += element.Name();
    out += ">\n";
}

}  // namespace

std::string EscapeXmlText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default:
            // Control characters such as tab, CR and LF go out as references, e.g. '\n' as
            // "&#x0A;", so a reader's white-space normalization leaves them intact. Bytes of 128
            // and up are copied unchanged.
            if (static_cast<unsigned char>(c) < 32) {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", static_cast<unsigned>(c));
                escaped += reference;
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

std::string XmlTreeText(const tinyxml2::XMLElement& root)
{
    std::string text;
    AppendElement(root, 0, text);
    return text;
}
