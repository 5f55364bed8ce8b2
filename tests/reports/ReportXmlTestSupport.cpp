/*
 * Writes report templates to scratch files and compares two tinyxml2 element trees, describing
 * their first difference. DescribeXmlDifference checks the tag first, then the attributes as
 * name-to-value maps, then the text. After that it recurses pairwise into the child elements in
 * order. The first mismatch in document order is reported with the expected element's tag and
 * source line.
 */
#include "ReportXmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <fstream>
#include <map>

namespace zb::test {

std::string WriteTemplateFile(const std::string& text, const std::string& fileName)
{
    const std::filesystem::path path = MakeTempDir("report") / fileName;
    // Binary mode writes the text's line ends to the file unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

namespace {

// Collected into a sorted map, so the order of attributes within an element does not matter.
std::map<std::string, std::string> Attributes(const tinyxml2::XMLElement* element)
{
    std::map<std::string, std::string> attributes;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        attributes[a->Name()] = a->Value();
    }
    return attributes;
}

// GetText is null when the element has no text child first, and that case reads as an empty text.
std::string Text(const tinyxml2::XMLElement* element)
{
    const char* text = element->GetText();
    return text != nullptr ? text : "";
}

}  // namespace

std::string DescribeXmlDifference(const tinyxml2::XMLElement* expected, const tinyxml2::XMLElement* actual)
{
    // Two null elements count as equal; only one null is a difference.
    if (expected == nullptr || actual == nullptr) {
        return expected == actual ? "" : "one element is missing";
    }
    const std::string where =
        std::string("<") + expected->Name() + "> at line " + std::to_string(expected->GetLineNum()) + ": ";
    if (std::string(expected->Name()) != actual->Name()) {
        return where + "tag " + actual->Name();
    }
    const auto expectedAttributes = Attributes(expected);
    const auto actualAttributes = Attributes(actual);
    // Each expected attribute must exist with the same value. For expected {a, b} and actual {a,
    // b, c} this loop passes, and the size check below reports the extra one.
    for (const auto& [name, value] : expectedAttributes) {
        const auto found = actualAttributes.find(name);
        if (found == actualAttributes.end()) {
            return where + "attribute " + name + " missing";
        }
        if (found->second != value) {
            return where + "attribute " + name + " is '" + found->second + "', not '" + value + "'";
        }
    }
    if (expectedAttributes.size() != actualAttributes.size()) {
        return where + "extra attributes";
    }
    if (Text(expected) != Text(actual)) {
        return where + "text '" + Text(actual) + "', not '" + Text(expected) + "'";
    }
    const tinyxml2::XMLElement* e = expected->FirstChildElement();
    const tinyxml2::XMLElement* a = actual->FirstChildElement();
    // Walks both child lists in step. If one list runs out first, the counts differ. Otherwise the
    // first differing child's own message is returned, so the report names the deepest element
    // that differs.
    for (; e != nullptr || a != nullptr; e = e->NextSiblingElement(), a = a->NextSiblingElement()) {
        if (e == nullptr || a == nullptr) {
            return where + "different number of children";
        }
        std::string difference = DescribeXmlDifference(e, a);
        if (!difference.empty()) {
            return difference;
        }
    }
    return "";
}

}  // namespace zb::test
