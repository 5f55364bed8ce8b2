/*
 * Reads and writes template attributes with tinyxml2. Each reader fetches the attribute as text
 * and hands it to a ReportValueForms parser, so an absent attribute is read as the empty text,
 * which the parsers turn into 0, black or false. The writers produce the forms the readers take
 * back: decimal integers, "TRUE" or "FALSE", and lower-case "#rrggbb".
 */
#include "reports/lib/ReportXml.h"

#include "reports/lib/ReportValueForms.h"

#include <tinyxml2.h>

std::string ReadTextAttribute(const tinyxml2::XMLElement* node, const char* name)
{
    const char* value = node->Attribute(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::int32_t ReadIntAttribute(const tinyxml2::XMLElement* node, const char* name)
{
    return ParseReportInt(ReadTextAttribute(node, name));
}

std::int32_t ReadCoordinateAttribute(const tinyxml2::XMLElement* node, const char* name)
{
    return ParseReportCoordinate(ReadTextAttribute(node, name));
}

ReportColor ReadColorAttribute(const tinyxml2::XMLElement* node, const char* name)
{
    return ParseReportColor(ReadTextAttribute(node, name));
}

bool ReadBoolAttribute(const tinyxml2::XMLElement* node, const char* name)
{
    return ParseReportBool(ReadTextAttribute(node, name));
}

void SetIntAttribute(tinyxml2::XMLElement* node, const char* name, std::int32_t value)
{
    node->SetAttribute(name, std::to_string(value).c_str());
}

void SetBoolAttribute(tinyxml2::XMLElement* node, const char* name, bool value)
{
    node->SetAttribute(name, value ? "TRUE" : "FALSE");
}

void SetColorAttribute(tinyxml2::XMLElement* node, const char* name, ReportColor color)
{
    node->SetAttribute(name, FormatReportColor(color).c_str());
}

std::string ReadBodyText(const tinyxml2::XMLElement* node)
{
    const tinyxml2::XMLNode* first = node->FirstChild();
    // Only a leading text child counts: a body that starts with a child element or a comment reads
    // as empty, even if text follows it.
    if (first == nullptr || first->ToText() == nullptr || first->Value() == nullptr) {
        return {};
    }
    return first->Value();
}

void WriteBodyText(tinyxml2::XMLElement* node, const std::string& body)
{
    // The new text node goes after any existing children, so ReadBodyText sees it only on an
    // element that had none.
    node->InsertNewText(body.c_str());
}
