#pragma once
// Parsing XML bytes for the translator table and skin definitions: UTF-8
// (with or without a byte-order mark) is taken as it is; text that is not
// valid UTF-8 is a legacy single-byte file and is read as Windows-1252, so
// the program always works on UTF-8.
#include <tinyxml2.h>

#include <string>
#include <string_view>

namespace zb {

// The bytes as UTF-8 text without a byte-order mark.
std::string XmlBytesToUtf8(std::string_view bytes);

// Parses the bytes into the document; false on a parse error.
bool ParseXmlBytes(tinyxml2::XMLDocument& document, std::string_view bytes);

// Reads the whole file and parses it; false when it cannot be read or parsed.
bool LoadXmlFile(tinyxml2::XMLDocument& document, const std::string& path);

}  // namespace zb
