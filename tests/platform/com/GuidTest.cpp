/*
 * Tests GUID text handling. Text in braces parses into the four fields and prints back in upper
 * case. Printing and then parsing again gives an equal GUID. Each malformed spelling is refused,
 * and the target is left unchanged.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include "platform/com/Unknown.h"

namespace {

constexpr GUID kSplitTube = zb::MakeGuid("{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}");
// MakeGuid runs at compile time here, so a wrong field fails the build rather than the test run.
static_assert(kSplitTube.Data1 == 0x3AEAE65F && kSplitTube.Data2 == 0xCCD5 && kSplitTube.Data3 == 0x4252);
// Data4 holds the last two groups byte by byte. Its first two bytes come from the fourth group,
// and its last byte comes from the end of the fifth group.
static_assert(kSplitTube.Data4[0] == 0x90 && kSplitTube.Data4[1] == 0xA9 && kSplitTube.Data4[7] == 0x8B);

TEST(Guid, TextRoundTripIsUpperCaseRegistryForm)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}", "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}"},
        // Mixed case as some registry scripts spell it.
        {"{8D0A9599-E719-40b2-BDD9-7E3182B8F12B}", "{8D0A9599-E719-40B2-BDD9-7E3182B8F12B}"},
        {"{00000000-0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000}"},
        {"{ffffffff-ffff-ffff-ffff-ffffffffffff}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
        {"{00000001-0000-0000-C000-000000000046}", "{00000001-0000-0000-C000-000000000046}"},
    };
    for (const auto& c : cases) {
        GUID guid{};
        ASSERT_TRUE(zb::GuidFromString(c.text, guid)) << c.text;
        EXPECT_EQ(zb::GuidToString(guid), c.expected);
        GUID again{};
        ASSERT_TRUE(zb::GuidFromString(zb::GuidToString(guid), again));
        EXPECT_EQ(again, guid);
    }
}

TEST(Guid, FieldsKeepTheirByteOrder)
{
    // Each field prints its most significant digit first, and Data4 prints in index order, so the
    // bytes 01 to 10 appear in sequence.
    const GUID guid = {0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
    EXPECT_EQ(zb::GuidToString(guid), "{01020304-0506-0708-090A-0B0C0D0E0F10}");
    EXPECT_EQ(zb::GuidToString(IID_IClassFactory), "{00000001-0000-0000-C000-000000000046}");
    EXPECT_NE(IID_IUnknown, IID_IClassFactory);
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTheTargetAlone)
{
    const char* bad[] = {
        "",
        "3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B",  // no braces
        "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B",  // no closing brace
        "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}x",  // trailing text
        " {3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}",  // leading blank
        "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8}",  // short last group
        "{3AEAE65FCCD5-4252-90A9-091E9CDB6F8B0}",  // hyphen missing
        "{3AEAE65F-CCD5-4252-90A9091E9CDB6F8B-}",  // hyphen moved
        "{3AEAE65G-CCD5-4252-90A9-091E9CDB6F8B}",  // not hex
        "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8 }",  // blank inside
        "{+AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}",  // sign
        "(3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B)",  // wrong brackets
    };
    for (const char* text : bad) {
        // The target starts as a known GUID rather than zero, so a parser that wrote part of it
        // before failing would be caught.
        GUID guid = kSplitTube;
        EXPECT_FALSE(zb::GuidFromString(text, guid)) << '"' << text << '"';
        EXPECT_EQ(guid, kSplitTube) << text;
    }
}

}  // namespace
