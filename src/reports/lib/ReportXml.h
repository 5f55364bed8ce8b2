#pragma once
// Attribute access on template nodes in the forms the report elements use.
#include "reports/lib/ReportTypes.h"

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The attribute's text, empty when absent.
std::string ReadTextAttribute(const tinyxml2::XMLElement* node, const char* name);
// Decimal integer (atoi rules), 0 when absent.
std::int32_t ReadIntAttribute(const tinyxml2::XMLElement* node, const char* name);
// Coordinate sum, 0 when absent.
std::int32_t ReadCoordinateAttribute(const tinyxml2::XMLElement* node, const char* name);
// Colour rule, black when absent.
ReportColor ReadColorAttribute(const tinyxml2::XMLElement* node, const char* name);
// Boolean rule, false when absent.
bool ReadBoolAttribute(const tinyxml2::XMLElement* node, const char* name);

void SetIntAttribute(tinyxml2::XMLElement* node, const char* name, std::int32_t value);
void SetBoolAttribute(tinyxml2::XMLElement* node, const char* name, bool value);
void SetColorAttribute(tinyxml2::XMLElement* node, const char* name, ReportColor color);

// The body of a text-bearing element: its first child when that is a text
// node, else empty.
std::string ReadBodyText(const tinyxml2::XMLElement* node);
void WriteBodyText(tinyxml2::XMLElement* node, const std::string& body);
