#pragma once
// The text of an XML element tree as the program's files carry it: no
// declaration, four blanks of indentation per level, an element with only a
// text on one line, attributes in insertion order.
//
// Texts and attribute values escape the five predefined entities and write
// every character below 32 as "&#x%02X;", so that tabs and CR LF line breaks
// read back exactly (a raw CR LF would be read back as LF); an element text of
// blanks only begins with "&#x20;", so that it is not dropped as mere
// indentation.
#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

std::string EscapeXmlText(std::string_view text);

std::string XmlTreeText(const tinyxml2::XMLElement& root);
