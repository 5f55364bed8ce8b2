/*
 * Checks that ParseXml reads a lone '&' as written. EscapeStrayAmpersands turns each '&' that does
 * not begin a known entity or an accepted character reference into "&amp;", in attributes and text
 * but not in comments or CDATA. Each sample is read as an attribute and as text, then printed and
 * read again.
 */
#include "platform/xml/XmlParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char* xml;  // the element's text or attribute value as written in the file
    const char* expected;  // what the program must read
};

// Stray "&" after an entity or a line break, "&#" without ";", unknown entities,
// multi-byte characters around them.
const TextCase kTexts[] = {
    {"R&amp;D &Co", "R&D &Co"},
    {"R&amp;D C\xC3\xB6ln &Co", "R&D C\xC3\xB6ln &Co"},
    {"TM Split 8 &amp;\xC3\x84\xC3\x96&x", "TM Split 8 &\xC3\x84\xC3\x96&x"},
    {"&amp;\xCA\xA4&\xDF", "&\xCA\xA4&\xDF"},
    {"a&lt;b &#65 &#x41 &; &#; &#x; & end", "a<b &#65 &#x41 &; &#; &#x; & end"},
    {"&quot;&nbsp;&apos;&copy;", "\"&nbsp;'&copy;"},
    {"&#65;&#x42;&#xC4;&#x20AC;", "AB\xC3\x84\xE2\x82\xAC"},
    {"&#0;x&#xD800;&#x110000;&#x000000041;", "&#0;x&#xD800;&#x110000;&#x000000041;"},
    {"&#x09;tab &amp;&x", "\ttab &&x"},
};

TEST(XmlParseTest, TextsWithStrayAmpersandsReadAsWritten)
{
    for (const TextCase& sample : kTexts) {
        SCOPED_TRACE(sample.xml);
        tinyxml2::XMLDocument document;
        const std::string xml = std::string("<r a=\"") + sample.xml + "\">\r\n" + sample.xml + "</r>";
        ASSERT_EQ(zb::ParseXml(document, xml), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* root = document.RootElement();
        EXPECT_EQ(std::string(root->Attribute("a")), sample.expected);
        // The "\r\n" after the start tag reads as one line feed, hence the "\n" before the
        // expected text.
        EXPECT_EQ(std::string(root->GetText()), std::string("\n") + sample.expected);

        // What is written back reads back the same.
        tinyxml2::XMLPrinter printer;
        // The printer escapes the '&' now held in the values, so the printed document parses back
        // to the same attribute.
        document.Print(&printer);
        tinyxml2::XMLDocument again;
        ASSERT_EQ(zb::ParseXml(again, printer.CStr()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(std::string(again.RootElement()->Attribute("a")), sample.expected);
    }
}

TEST(XmlParseTest, LiteralMarkupIsLeftAlone)
{
    const std::string xml = "<?xml version=\"1.0\"?><!-- a & b --><r x='&'><![CDATA[R&D &Co]]><b>&amp;&</b></r>";
    EXPECT_EQ(zb::EscapeStrayAmpersands(xml),
              "<?xml version=\"1.0\"?><!-- a & b --><r x='&amp;'><![CDATA[R&D &Co]]><b>&amp;&amp;</b></r>");
    tinyxml2::XMLDocument document;
    ASSERT_EQ(zb::ParseXml(document, xml), tinyxml2::XML_SUCCESS);
    // The CDATA section is the root's first text and comes back verbatim.
    EXPECT_STREQ(document.RootElement()->GetText(), "R&D &Co");
}

}  // namespace
