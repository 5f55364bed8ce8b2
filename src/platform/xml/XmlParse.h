#pragma once
// The one way the program parses XML text. tinyxml2 9.0.0 drops the "&" of an
// unknown entity once an earlier entity or line break has shortened the text,
// and a stale byte takes its place. So every "&" in a text or attribute value
// that starts no predefined entity and no character reference of a valid
// character is escaped as "&amp;" first: it reads back as the literal "&" it
// was meant to be, and what is read is exactly what the file says.
#include <tinyxml2.h>

#include <string>
#include <string_view>

namespace zb {

// The text with every stray "&" in texts and attribute values escaped;
// comments, CDATA sections, declarations and processing instructions are
// left as they are.
std::string EscapeStrayAmpersands(std::string_view xml);

// Parses the UTF-8 text into the document.
tinyxml2::XMLError ParseXml(tinyxml2::XMLDocument& document, std::string_view xml);

}  // namespace zb
