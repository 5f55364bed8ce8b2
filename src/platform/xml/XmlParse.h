#pragma once
// The one way the program parses XML text. tinyxml2 9.0.0 drops the "&" of an
// unknown entity once an earlier entity or line break has shortened the text,
// and a stale byte takes its place. So every "&" in a text or attribute value
// that starts no predefined entity and no character reference of a valid
// character is escaped as "&amp;" first: it reads back as the literal "&" it
// was meant to be, and what is read is exactly what the file says.
#include <tinyxml2.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace zb {

// The text with every stray "&" in texts and attribute values escaped;
// comments, CDATA sections, declarations and processing instructions are
// left as they are.
std::string EscapeStrayAmpersands(std::string_view xml);

// More attributes on one element than any file of ours holds (a skin's
// button, the widest, has 14). tinyxml2 checks each new attribute against the
// element's earlier ones, so that an element with a hundred thousand would
// take minutes to parse; with this many at most, a text of any size parses
// in time proportional to its length.
inline constexpr std::size_t kMaxXmlAttributes = 64;

// Parses the UTF-8 text into the document. An element with more than
// kMaxXmlAttributes is refused, before tinyxml2 reads the text, as tinyxml2
// refuses an attribute given twice: XML_ERROR_PARSING_ATTRIBUTE with the
// element's name and the line of its attribute too many.
tinyxml2::XMLError ParseXml(tinyxml2::XMLDocument& document, std::string_view xml);

}  // namespace zb
