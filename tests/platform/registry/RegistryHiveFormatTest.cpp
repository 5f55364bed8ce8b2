/*
 * Tests the text hive format: Escape and Unescape turn any bytes into field-safe text and back,
 * Write turns a RegistryKey tree into text, and Read parses that text back into a tree. Read
 * returns nullopt on any damage, and its two-argument form also fills a Damage with the first bad
 * line and a reason. Together the tests fix the header and END framing, the tab-separated K and V
 * records, the escape syntax, CRLF tolerance, the name-length and depth limits, and how keys whose
 * paths differ only in case are merged.
 */
#include "platform/registry/RegistryHiveFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zb::RegistryHiveFormat;
using zb::RegistryKey;

// Builds a tree that covers the default value (empty name), nesting two levels deep, a subkey with
// no values, and names and data holding tab, newline, percent, control and non-ASCII bytes that
// Write must escape.
RegistryKey SampleTree()
{
    RegistryKey root;
    root.SetValue("", "root default");
    RegistryKey& clsid = root.GetOrCreateSubkey("CLSID");
    RegistryKey& server = clsid.GetOrCreateSubkey("{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}");
    server.SetValue("", "Zentrobalt Core");
    server.GetOrCreateSubkey("LocalServer32").SetValue("", "/opt/zentrobalt/bin/zentrobalt-core");
    clsid.GetOrCreateSubkey("Empty key");
    RegistryKey& odd = root.GetOrCreateSubkey("odd\tname%\n");
    // The explicit length 5 keeps the leading NUL byte as part of the data instead of ending the
    // string there.
    odd.SetValue("K\t%", std::string("\0\x1F\x7F\xC3\xA4", 5));
    return root;
}

// Covers all 256 byte values in one string. The escaped form must hold no tab, newline, carriage
// return or NUL, because tab and newline separate fields and records.
TEST(RegistryHiveFormatTest, EveryByteRoundTripsThroughEscaping)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);

    const std::string escaped = RegistryHiveFormat::Escape(all);
    // The length 4 keeps the NUL inside the search set.
    EXPECT_EQ(escaped.find_first_of(std::string("\t\n\r\0", 4)), std::string::npos);
    EXPECT_EQ(RegistryHiveFormat::Unescape(escaped), all);
}

TEST(RegistryHiveFormatTest, MalformedEscapesAreRejected)
{
    // Refused inputs: a percent sign followed by fewer than two characters, a non-hex digit in
    // either position, a raw tab or newline, and a doubled percent sign. A percent sign must
    // always be followed by two hex digits.
    for (const char* bad : {"%", "%4", "%G0", "%0g", "a\tb", "line\n", "%%"})
        EXPECT_EQ(RegistryHiveFormat::Unescape(bad), std::nullopt) << bad;
    // Lowercase hex is accepted: %0a decodes to a newline.
    EXPECT_EQ(RegistryHiveFormat::Unescape("%41%62%0a"), "Ab\n");
}

// Write then Read must give an equal tree, and writing that tree again must give identical text.
// Write's output therefore depends only on the tree, and key order and spelling survive.
TEST(RegistryHiveFormatTest, TreeRoundTripsWithOrderAndCase)
{
    const RegistryKey tree = SampleTree();
    const std::string text = RegistryHiveFormat::Write(tree);

    const auto read = RegistryHiveFormat::Read(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, tree);
    EXPECT_EQ(RegistryHiveFormat::Write(*read), text);
}

TEST(RegistryHiveFormatTest, EmptyHiveHasHeaderAndEndOnly)
{
    // The smallest hive is the header line and END, each ending in a newline.
    EXPECT_EQ(RegistryHiveFormat::Write(RegistryKey()), "ZENTROBALT-REGISTRY 1\nEND\n");
    EXPECT_EQ(RegistryHiveFormat::Read("ZENTROBALT-REGISTRY 1\nEND\n"), RegistryKey());
}

// Any damage makes Read return nullopt instead of a partial tree. Names of 256 bytes for a key and
// 16384 bytes for a value are over the limits.
TEST(RegistryHiveFormatTest, DamagedTextIsRejectedWhole)
{
    const std::string good = RegistryHiveFormat::Write(SampleTree());
    const std::string damaged[] = {
        "",
        good.substr(0, good.find("END")),  // cut before END
        good.substr(0, good.size() / 2),  // cut in the middle
        good + "K\tafter end\n",  // text after END
        "ZENTROBALT-REGISTRY 2\nEND\n",  // other version
        "ZENTROBALT-REGISTRY 1\nX\tunknown\nEND\n",  // unknown record
        "ZENTROBALT-REGISTRY 1\nK\ta\tb\nEND\n",  // key with a third field
        "ZENTROBALT-REGISTRY 1\nV\tname\nEND\n",  // value without data
        "ZENTROBALT-REGISTRY 1\nV\tn\td\textra\nEND\n",  // value with a fourth field
        "ZENTROBALT-REGISTRY 1\nV\tn\td%2\nEND\n",  // broken escape
        "ZENTROBALT-REGISTRY 1\nK\t" + std::string(256, 'k') + "\nEND\n",  // key name too long
        "ZENTROBALT-REGISTRY 1\nV\t" + std::string(16384, 'v') + "\t\nEND\n",  // value name too long
    };
    for (const std::string& text : damaged)
        EXPECT_EQ(RegistryHiveFormat::Read(text), std::nullopt) << text;
}

// crlf is the LF text with every newline replaced by CR LF. The substr calls drop the final
// terminator, 1 byte for LF and 2 for CRLF.
TEST(RegistryHiveFormatTest, CrlfLineEndsAndAMissingFinalNewlineReadNormally)
{
    const std::string good = RegistryHiveFormat::Write(SampleTree());
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {good.substr(0, good.size() - 1), crlf, crlf.substr(0, crlf.size() - 2)})
        EXPECT_EQ(RegistryHiveFormat::Read(text), SampleTree()) << text;
}

// Damage.line counts from 1. When END is missing it names the line after the last one, so a
// two-line input reports 3.
TEST(RegistryHiveFormatTest, DamageNamesTheFirstBadLine)
{
    struct Case {
        std::string text;
        size_t line;
    };
    const Case cases[] = {
        {"garbage\n", 1},
        {"ZENTROBALT-REGISTRY 1\nK\ta\nV\tx\t1\nX\nEND\n", 4},
        {"ZENTROBALT-REGISTRY 1\r\nK\ta\r\nV\tx\t%Z1\r\nEND\r\n", 3},
        {"ZENTROBALT-REGISTRY 1\nK\ta\n", 3},  // END missing
    };
    for (const Case& c : cases) {
        RegistryHiveFormat::Damage damage;
        EXPECT_EQ(RegistryHiveFormat::Read(c.text, damage), std::nullopt) << c.text;
        EXPECT_EQ(damage.line, c.line) << c.text;
        EXPECT_FALSE(damage.reason.empty()) << c.text;
    }
}

// Many siblings are found again by name, also in a tree that the file reader
// builds (how the time grows with their number is benchmarked in bench_registry).
TEST(RegistryHiveFormatTest, ManySiblingsAreMadeAndFound)
{
    constexpr int kFew = 2500;
    RegistryKey clsid("CLSID");
    for (int i = 0; i < kFew; ++i)
        clsid.GetOrCreateSubkey("{" + std::to_string(i) + "-Key}");
    for (int i = 0; i < kFew; ++i)
        EXPECT_NE(clsid.FindSubkey("{" + std::to_string(i) + "-Key}"), nullptr);
    EXPECT_EQ(clsid.Subkeys().size(), static_cast<size_t>(kFew));

    // Each K record gives a two-segment path, so Read creates CLSID once and appends 2500
    // children, each with an empty-named value holding "x".
    std::string text = "ZENTROBALT-REGISTRY 1\n";
    for (int i = 0; i < kFew; ++i)
        text += "K\tCLSID\\{" + std::to_string(i) + "}\nV\t\tx\n";
    const auto read = RegistryHiveFormat::Read(text + "END\n");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Subkeys()[0].Subkeys().size(), static_cast<size_t>(kFew));
    // "clsid" finds the key written as "CLSID", so path lookups ignore case.
    EXPECT_NE(read->FindPath(std::vector<std::string_view>{"clsid", "{2499}"}), nullptr);
}

// A path exactly kMaxRegistryKeyDepth segments deep is accepted and one more is refused. 5000
// checks a depth far past the limit.
TEST(RegistryHiveFormatTest, KeysDeeperThanTheLimitAreRejected)
{
    const auto hiveWithDepth = [](size_t depth) {
        std::string path = "k";
        for (size_t i = 1; i < depth; ++i)
            path += "\\k";
        return "ZENTROBALT-REGISTRY 1\nK\t" + path + "\nEND\n";
    };
    EXPECT_TRUE(RegistryHiveFormat::Read(hiveWithDepth(zb::kMaxRegistryKeyDepth)).has_value());
    EXPECT_EQ(RegistryHiveFormat::Read(hiveWithDepth(zb::kMaxRegistryKeyDepth + 1)), std::nullopt);
    EXPECT_EQ(RegistryHiveFormat::Read(hiveWithDepth(5000)), std::nullopt);
}

// V records before any K belong to the root. "A\\B", "a" and "A\\b" resolve to the same keys
// without regard to case, and the first spelling is kept. The later "X" replaces the data of "x"
// but keeps the name "x", and FindValue("Y") finds "y".
TEST(RegistryHiveFormatTest, ValuesBeforeAnyKeyBelongToTheRootAndDuplicatesMerge)
{
    const auto read = RegistryHiveFormat::Read(
        "ZENTROBALT-REGISTRY 1\nV\t\troot\nK\tA\\B\nV\tx\t1\nK\ta\nV\ty\t2\nK\tA\\b\nV\tX\t3\nEND\n");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read->FindValue(""), "root");
    ASSERT_EQ(read->Subkeys().size(), 1u);
    const RegistryKey& a = read->Subkeys()[0];
    EXPECT_EQ(*a.FindValue("Y"), "2");
    ASSERT_EQ(a.Subkeys().size(), 1u);
    EXPECT_EQ(a.Subkeys()[0].Name(), "B");
    ASSERT_EQ(a.Subkeys()[0].Values().size(), 1u);
    EXPECT_EQ(a.Subkeys()[0].Values()[0], (zb::RegistryValue{"x", "3"}));
}

}  // namespace
