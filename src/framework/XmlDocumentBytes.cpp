/*
 * Turns raw XML bytes into UTF-8 text and parses them. A leading byte-order mark is dropped, valid
 * UTF-8 passes through unchanged, and anything else is converted from Windows-1252. LoadXmlFile
 * reads the file first.
 */
#include "framework/XmlDocumentBytes.h"

#include "platform/files/RegularFile.h"
#include "platform/text/Cp1252.h"
#include "platform/xml/XmlParse.h"

namespace zb {

std::string XmlBytesToUtf8(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    // Checked after the mark is removed, so a marked UTF-8 file never goes through the
    // Windows-1252 conversion.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

bool ParseXmlBytes(tinyxml2::XMLDocument& document, std::string_view bytes)
{
    const std::string text = XmlBytesToUtf8(bytes);
    return ParseXml(document, text) == tinyxml2::XML_SUCCESS;
}

bool LoadXmlFile(tinyxml2::XMLDocument& document, const std::string& path)
{
    std::string bytes;
    return ReadRegularFile(path, kMaxUserFileBytes, bytes) && ParseXmlBytes(document, bytes);
}

}  // namespace zb
