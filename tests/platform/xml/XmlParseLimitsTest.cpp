// Any text up to the size of the largest file the program reads parses, or
// is refused, in time proportional to its length: an element crowded with
// attributes is refused before tinyxml2 compares each with all before it.
#include "platform/files/RegularFile.h"
#include "platform/xml/XmlParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <time.h>

namespace {

// The attributes a0="" a1="" ... of an element, from the first number on.
std::string Attributes(std::size_t count, std::size_t first = 0, const std::string& namePrefix = "a")
{
    std::string text;
    for (std::size_t i = first; i < first + count; ++i)
        text += " " + namePrefix + std::to_string(i) + "=\"\"";
    return text;
}

std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::size_t AttributeCount(const tinyxml2::XMLElement* element)
{
    std::size_t count = 0;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        ++count;
    return count;
}

TEST(XmlParseLimitsTest, AnElementWithMoreAttributesThanAnyFileOfOursIsRefused)
{
    const std::string most = Attributes(zb::kMaxXmlAttributes);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(zb::ParseXml(document, "<zentrobalt>\n<device" + most + "/>\n</zentrobalt>"), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(AttributeCount(document.RootElement()->FirstChildElement("device")), zb::kMaxXmlAttributes);

    // Refused as tinyxml2 refuses an attribute given twice, on the line of the one too many.
    const std::string crowded =
        "<zentrobalt>\n<device" + most + "\n" + Attributes(100'000, zb::kMaxXmlAttributes) + "/>\n";
    EXPECT_EQ(zb::ParseXml(document, crowded + "</zentrobalt>"), tinyxml2::XML_ERROR_PARSING_ATTRIBUTE);
    EXPECT_EQ(document.ErrorLineNum(), 3);
    EXPECT_NE(std::string(document.ErrorStr()).find("name=device"), std::string::npos) << document.ErrorStr();
    EXPECT_EQ(document.RootElement(), nullptr);

    EXPECT_EQ(zb::ParseXml(document, "<zentrobalt>\n<device a=\"1\" a=\"2\"/></zentrobalt>"),
              tinyxml2::XML_ERROR_PARSING_ATTRIBUTE);
}

// Only the "=" of an attribute counts: not one in a value, a text, a comment,
// a CDATA section, a declaration or a processing instruction.
TEST(XmlParseLimitsTest, OnlyAttributesCount)
{
    const std::string most = Attributes(zb::kMaxXmlAttributes);
    const std::string allButOne = Attributes(zb::kMaxXmlAttributes - 1);
    const std::string many(200, '=');
    const std::string around[][2] = {
        {"<r><e" + allButOne + " q=\"" + many + "\"", "/></r>"},
        {"<r><e" + allButOne + " q='\"" + many + "'", "/></r>"},
        {"<r>" + many + "<e" + most, ">" + many + "</e></r>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi " + many + "?><!DOCTYPE r " + many + "><r><!--" + many +
             "--><![CDATA[<e " + many + "]]><e" + most,
         "/></r>"},
    };
    for (const auto& [before, after] : around) {
        SCOPED_TRACE(before);
        const std::string xml = before + after;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(zb::ParseXml(document, xml), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement("e");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(AttributeCount(e), zb::kMaxXmlAttributes);
    }
}

double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of parsing the text, its result, and the document's end.
double ParseSeconds(const std::string& xml, tinyxml2::XMLError& result)
{
    const double start = ThreadCpuSeconds();
    {
        tinyxml2::XMLDocument document;
        result = zb::ParseXml(document, xml);
    }
    return ThreadCpuSeconds() - start;
}

// The head, then pieces until the text is a quarter of the largest file the
// program reads, then the tail: work that grows with the square of a count
// already costs hundreds of times more there, and a busy machine under the
// sanitizers parses it in seconds, not minutes.
std::string FileOf(const std::string& head, const std::function<std::string(std::size_t)>& piece,
                   const std::string& tail)
{
    std::string text = head;
    for (std::size_t i = 0; text.size() + tail.size() < zb::kMaxUserFileBytes / 4; ++i)
        text += piece(i);
    return text + tail;
}

// Each shape of a large file parses, or is refused, within
// twenty times the processor time of an ordinary project file of its size (a
// fraction of a second; tiny elements cost up to six times as much, for
// their number). Work that grows with the square of anything costs
// thousands of times more: an element with half a million attributes took
// half an hour. Each time is the least of a few parses taken in turn with
// the ordinary file's, so that a busy machine slows both alike.
TEST(XmlParseLimitsTest, AFileOfAnyShapeParsesInTheTimeOfAnOrdinaryOne)
{
    const std::string ordinary = FileOf(
        "<zentrobalt version=\"0.1\">\n",
        [](std::size_t i) {
            return "    <temperature value=\"" + std::to_string(i) +
                "\" normvalue=\"293.15\" unitname=\"\xC2\xB0"
                "C\" unitindex=\"1\" conversionflags=\"0\" "
                "conversionfactor=\"1\" conversionoffset=\"273.15\"/>\n";
        },
        "</zentrobalt>\n");
    const std::string most = Attributes(zb::kMaxXmlAttributes);
    const std::string longNames = Attributes(zb::kMaxXmlAttributes, 0, std::string(1000, 'n'));
    const struct {
        const char* shape;
        std::string xml;
        tinyxml2::XMLError result;
    } cases[] = {
        {"attributes on one element",
         FileOf(
             "<zentrobalt version=\"0.1\">\n<device", [](std::size_t i) { return Attributes(1, i); },
             "/>\n</zentrobalt>\n"),
         tinyxml2::XML_ERROR_PARSING_ATTRIBUTE},
        {"the most attributes on every element",
         FileOf(
             "<r>", [&](std::size_t) { return "<e" + most + "/>\n"; }, "</r>"),
         tinyxml2::XML_SUCCESS},
        {"the most attributes, their long names alike but at the end",
         FileOf(
             "<r>", [&](std::size_t) { return "<e" + longNames + "/>\n"; }, "</r>"),
         tinyxml2::XML_SUCCESS},
        {"many elements",
         FileOf(
             "<r>", [](std::size_t) { return "<v/>"; }, "</r>"),
         tinyxml2::XML_SUCCESS},
        {"deep nesting, again and again",
         FileOf(
             "<r>", [](std::size_t) { return Repeated("<a>", 90) + Repeated("</a>", 90); }, "</r>"),
         tinyxml2::XML_SUCCESS},
        {"nesting deeper than the parser goes",
         FileOf(
             "", [](std::size_t) { return "<a>"; }, ""),
         tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED},
        {"a long attribute value",
         FileOf(
             "<r a=\"", [](std::size_t) { return "x&amp;\t="; }, "\"/>"),
         tinyxml2::XML_SUCCESS},
        {"a long text of stray ampersands and entities",
         FileOf(
             "<r>", [](std::size_t) { return "R&D &amp; &#x41; & "; }, "</r>"),
         tinyxml2::XML_SUCCESS},
        {"a comment without its end",
         FileOf(
             "<r><!--", [](std::size_t) { return "<e a=''>"; }, ""),
         tinyxml2::XML_ERROR_PARSING_COMMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        double shapeSeconds = 1e9;
        double ordinarySeconds = 1e9;
        for (int round = 0; round < 3; ++round) {
            tinyxml2::XMLError result{};
            shapeSeconds = std::min(shapeSeconds, ParseSeconds(c.xml, result));
            EXPECT_EQ(result, c.result);
            ordinarySeconds = std::min(ordinarySeconds, ParseSeconds(ordinary, result));
            ASSERT_EQ(result, tinyxml2::XML_SUCCESS);
        }
        EXPECT_LT(shapeSeconds, 20 * ordinarySeconds) << shapeSeconds << " s against " << ordinarySeconds << " s";
    }
}

}  // namespace
