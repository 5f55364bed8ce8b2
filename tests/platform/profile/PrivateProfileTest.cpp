/*
 * Tests the INI-style profile reader against the answers of the Windows profile functions. Each
 * string case parses its text, asks for one key and expects either the value or the "<default>"
 * marker. Integer cases wrap a value in a one-key section so only the number parsing varies.
 * Further tests cover whole-section listing, loading from disk with a missing file read as empty,
 * and text containing NUL bytes.
 */
#include "platform/profile/PrivateProfile.h"

#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct StringCase {
    const char* description;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
};

// gtest prints this in place of the raw struct bytes, so a failing case is named by its
// description.
void PrintTo(const StringCase& c, std::ostream* out)
{
    *out << c.description;
}

class PrivateProfileStringTest : public ::testing::TestWithParam<StringCase> { };

TEST_P(PrivateProfileStringTest, AnswersTheValueLikeTheWindowsProfileFunctions)
{
    const StringCase& c = GetParam();
    const zb::PrivateProfile profile = zb::PrivateProfile::Parse(c.text);
    EXPECT_EQ(profile.GetString(c.section, c.key, "<default>"), c.expected) << c.description;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileStringTest,
    ::testing::Values(
        StringCase{"plain", "[Settings]\nLogLevel=info\n", "Settings", "LogLevel", "info"},
        StringCase{"section and key ignore case", "[settings]\nloglevel=info\n", "SETTINGS", "LogLevel", "info"},
        StringCase{"blanks around key and value trimmed", "[S]\n \t Key \t=\t  a b  \t\n", "S", "Key", "a b"},
        StringCase{"blanks around the section name trimmed", "[ S ]\nk=v\n", "S", "k", "v"},
        StringCase{"CRLF line ends", "[S]\r\nk=v\r\nm=w\r\n", "S", "m", "w"},
        StringCase{"no line end at the end", "[S]\nk=v", "S", "k", "v"},
        StringCase{"first of duplicate keys wins", "[S]\nk=first\nK=second\n", "S", "k", "first"},
        StringCase{"keys before any section ignored", "k=early\n[S]\n", "S", "k", "<default>"},
        StringCase{"comment line", "[S]\n;k=commented\nk=real\n", "S", "k", "real"},
        StringCase{"indented comment line", "[S]\n   ; k=commented\n", "S", "k", "<default>"},
        StringCase{"'#' is not a comment", "[S]\n#k=v\n", "S", "#k", "v"},
        StringCase{"'=' inside the value kept", "[S]\nk=a=b\n", "S", "k", "a=b"},
        StringCase{"empty value", "[S]\nk=\n", "S", "k", ""},
        StringCase{"double quotes removed", "[S]\nk=\" a \"\n", "S", "k", " a "},
        StringCase{"single quotes removed", "[S]\nk='x'\n", "S", "k", "x"},
        StringCase{"unmatched quote kept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        StringCase{"key of another section", "[A]\nk=a\n[B]\nk=b\n", "B", "k", "b"},
        StringCase{"missing key", "[S]\nk=v\n", "S", "other", "<default>"},
        StringCase{"missing section", "[S]\nk=v\n", "T", "k", "<default>"},
        StringCase{"line without '=' is no key", "[S]\nk\n", "S", "k", "<default>"},
        StringCase{"repeated section read as one", "[S]\na=1\n[T]\n[s]\nb=2\n", "S", "b", "2"},
        StringCase{"first key wins across repeated sections", "[S]\na=1\n[S]\na=2\n", "S", "a", "1"},
        StringCase{"UTF-8 byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        StringCase{"unclosed section header", "[S\nk=v\n", "S", "k", "v"},
        StringCase{"text after the closing bracket", "[S] ; note\nk=v\n", "S", "k", "v"}));

struct IntCase {
    const char* value;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << "value " << c.value;
}

class PrivateProfileIntTest : public ::testing::TestWithParam<IntCase> { };

TEST_P(PrivateProfileIntTest, ReadsTheLeadingDecimalInteger)
{
    const IntCase& c = GetParam();
    const zb::PrivateProfile profile = zb::PrivateProfile::Parse(std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(profile.GetInt("S", "k", -99), c.expected) << "value '" << c.value << "'";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivateProfileIntTest,
                         ::testing::Values(IntCase{"1", 1}, IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"-7", -7},
                                           IntCase{"+8", 8}, IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"0x10", 0}, IntCase{"99999999999", INT_MAX},
                                           IntCase{"-99999999999", INT_MIN}));

TEST(PrivateProfileTest, AbsentKeyGivesTheDefaultInteger)
{
    const zb::PrivateProfile profile = zb::PrivateProfile::Parse("[S]\nk=5\n");
    EXPECT_EQ(profile.GetInt("S", "missing", 17), 17);
    // Only an absent key or section gives the caller's default.
    EXPECT_EQ(profile.GetInt("T", "k", -3), -3);
}

TEST(PrivateProfileTest, SectionListsEveryLineInFileOrder)
{
    const zb::PrivateProfile profile = zb::PrivateProfile::Parse("[LogLevels]\r\n"
                                                                 " CPageMeters = none \r\n"
                                                                 "; a comment\r\n"
                                                                 "\r\n"
                                                                 "CZentrobalt=trace\r\n"
                                                                 "noequals\r\n"
                                                                 "=leading\r\n"
                                                                 "CPageMeters=info\r\n"
                                                                 "[Other]\r\n"
                                                                 "x=1\r\n");
    // Comment and blank lines are dropped. Every other line is kept in order, trimmed around "=",
    // including lines without "=", an empty key and a repeated key. The section name matches in
    // any case.
    EXPECT_THAT(profile.GetSection("loglevels"),
                ElementsAre("CPageMeters=none", "CZentrobalt=trace", "noequals", "=leading", "CPageMeters=info"));
    EXPECT_THAT(profile.GetSection("Missing"), IsEmpty());
}

TEST(PrivateProfileTest, LoadsAFileAndAnswersDefaultsForAMissingOne)
{
    const auto dir = zb::test::MakeTempDir("profile");
    const auto path = dir / "program.logcfg";
    std::ofstream(path, std::ios::binary) << "[Settings]\r\nLogLevel=debug\r\nFlushBuffers=1\r\n";

    const zb::PrivateProfile loaded = zb::PrivateProfile::Load(path);
    EXPECT_EQ(loaded.GetString("Settings", "LogLevel", ""), "debug");
    EXPECT_EQ(loaded.GetInt("Settings", "FlushBuffers", 0), 1);

    // A missing file reads as an empty profile: defaults for every key and an empty section list.
    const zb::PrivateProfile missing = zb::PrivateProfile::Load(dir / "absent.logcfg");
    EXPECT_EQ(missing.GetString("Settings", "LogLevel", "fallback"), "fallback");
    EXPECT_EQ(missing.GetInt("Settings", "FlushBuffers", 7), 7);
    EXPECT_THAT(missing.GetSection("Settings"), IsEmpty());
}

TEST(PrivateProfileTest, ToleratesBinaryGarbage)
{
    // The explicit length of 19 keeps the embedded NUL bytes, which a C string would cut off.
    const std::string garbage("[\0]\n\0=\0\n[x\n=\n\xff\xfe[]=\n", 19);
    const zb::PrivateProfile profile = zb::PrivateProfile::Parse(garbage);
    // The unclosed "[x" opens section x, and the lone "=" stores an empty key with an empty value,
    // so the answer is "" rather than the default.
    EXPECT_EQ(profile.GetString("x", "", "d"), "");
    EXPECT_EQ(profile.GetString("nothing", "k", "d"), "d");
}

}  // namespace
