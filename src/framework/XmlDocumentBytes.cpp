#include "framework/XmlDocumentBytes.h"

#include "platform/text/Cp1252.h"

#include <fstream>
#include <iterator>

namespace zb {

std::string XmlBytesToUtf8(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

bool ParseXmlBytes(tinyxml2::XMLDocument& document, std::string_view bytes)
{
    const std::string text = XmlBytesToUtf8(bytes);
    return document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
}

bool LoadXmlFile(tinyxml2::XMLDocument& document, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return ParseXmlBytes(document, bytes);
}

}  // namespace zb
