/*
 * Checks the hex text form used for binary data in project files. Encoding writes two upper-case
 * digits per byte, optionally wrapped in a CDATA section. Decoding accepts the forms a document
 * may hold, and for text that is not hexadecimal it gives an empty result rather than a guessed
 * byte. Every byte value survives a round trip.
 */
#include "app/document/HexCoding.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexCodingTest, EncodesUpperCaseWithOptionalCData)
{
    const Bytes bytes = {0x00, 0x0F, 0xA5, 0xFF, 0x10};
    EXPECT_EQ(HexEncode(bytes.data(), bytes.size()), "000FA5FF10");
    EXPECT_EQ(HexEncode(bytes.data(), bytes.size(), true), "<![CDATA[000FA5FF10]]>");
    EXPECT_EQ(HexEncode(nullptr, 0), "");
}

TEST(HexCodingTest, DecodesTheDocumentForms)
{
    struct Case {
        const char* text;
        Bytes expected;
    };
    const Case cases[] = {
        {"000FA5FF10", {0x00, 0x0F, 0xA5, 0xFF, 0x10}},
        {"a5ff", {0xA5, 0xFF}},
        {"  \r\n\tA5\r\nFF\t0\r\n ", {0xA5, 0xFF}},  // trimmed, line breaks removed, odd digit ignored
        {"ABC", {0xAB}},
        {"", {}},
        {"   ", {}},
        {"A5G0", {}},  // not hexadecimal: nothing, not a guessed byte
        {"A5 FF", {}},  // inner blanks are not removed
        {"+1A5", {}},
        {"0x10", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDecode(c.text), c.expected) << '"' << c.text << '"';
}

TEST(HexCodingTest, EveryByteRoundTrips)
{
    Bytes bytes(256);
    // Fills bytes 0 to 255 in order, so the round trip covers every digit pair from 00 to FF.
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(HexDecode(HexEncode(bytes.data(), bytes.size())), bytes);
}

}  // namespace
