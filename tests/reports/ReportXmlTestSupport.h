#pragma once
// Helpers of the report tests: templates written to scratch files and XML
// trees compared attribute by attribute.
#include <tinyxml2.h>

#include <string>

namespace zb::test {

// Writes text into a new file in a fresh scratch folder; returns its path.
std::string WriteTemplateFile(const std::string& text, const std::string& fileName = "report.xml");

// Empty when both elements have the same tag, attributes, text and children;
// else where they first differ.
std::string DescribeXmlDifference(const tinyxml2::XMLElement* expected, const tinyxml2::XMLElement* actual);

}  // namespace zb::test
