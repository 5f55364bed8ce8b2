/*
 * Tests how OLE DB initialization strings are parsed and how data link files are read.
 * ParseInitializationString splits text into key=value pairs and keeps only the provider, data
 * source and mode. QuoteInitializationValue must produce text that the parser reads back as the
 * same value. ReadDataLinkFile must find the one initialization string in UTF-16 with a byte-order
 * mark, in UTF-8 with or without one, and in plain text. It must give nothing for files that are
 * missing, hold only comments, are too large, or are not regular files.
 */
#include "platform/oledb/DataLink.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/oledb/TestDatabase.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

// What parsing text should give: the three values the parser keeps, each empty when its key is
// absent.
struct InitializationCase {
    std::string text;
    std::string provider;
    std::string dataSource;
    std::string mode;
};

TEST(InitializationStringTest, ReadsProviderDataSourceAndMode)
{
    // The cases cover keys in any case with blanks around them, double-quoted values that keep
    // their ';', single-quoted values where '' reads as one quote, stray ';' and keyless segments
    // that are skipped, and other keys that are read past.
    const InitializationCase cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/zb/ZBTDB.mdb;Mode=Read;"
         "Persist Security Info=False;Jet OLEDB:Database Password=secret",
         "Microsoft.Jet.OLEDB.4.0", "/opt/zb/ZBTDB.mdb", "Read"},
        {" data source = my db.mdb ; MODE=Read|Share Deny Read|Share Deny Write", "", "my db.mdb",
         "Read|Share Deny Read|Share Deny Write"},
        {"Data Source=\"/p;q/x.mdb\";Mode=Read", "", "/p;q/x.mdb", "Read"},
        {"Data Source='it''s.mdb'", "", "it's.mdb", ""},
        // A quoted password cannot smuggle in another key.
        {"Jet OLEDB:Database Password=\"a;Data Source=/evil.mdb\";Data Source=good.mdb", "", "good.mdb", ""},
        {";;Provider=P;;junk;", "P", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseInitializationString(c.text);
        // Every case must parse, even the empty string and the junk segments. A missing key gives
        // an empty value, not a failure.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->provider, c.provider);
        EXPECT_EQ(parsed->dataSource, c.dataSource);
        EXPECT_EQ(parsed->mode, c.mode);
    }
}

TEST(InitializationStringTest, RefusesAnOpenQuote)
{
    // A quote that never closes fails the whole string, rather than taking the rest of the text as
    // the value.
    EXPECT_FALSE(ParseInitializationString("Data Source=\"/x.mdb;Mode=Read"));
}

TEST(InitializationStringTest, QuotedValuesReadBackUnchanged)
{
    // Each value holds a character that the quoting must protect: ';', '"', '\'', '=' or outer
    // blanks. The ";Mode=Read" that follows shows the quoted value ends exactly where it should.
    for (const std::string value : {"plain.mdb", "semi;colon.mdb", "quote\"in.mdb", " blank ", "it's", "q7#p;=x"}) {
        SCOPED_TRACE(value);
        const auto parsed = ParseInitializationString("Data Source=" + QuoteInitializationValue(value) + ";Mode=Read");
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->dataSource, value);
        EXPECT_EQ(parsed->mode, "Read");
    }
}

// Makes UTF-16 little-endian bytes from ASCII by putting a zero byte after each character, behind
// an FF FE byte-order mark. For example, "ab" becomes FF FE 61 00 62 00.
std::string Utf16LeWithBom(std::string_view ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST(DataLinkFileTest, ReadsTheInitializationStringOfEveryForm)
{
    const std::string expected = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=ZBTDB.mdb;Mode=Read";
    const std::string windowsForm =
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + expected + "\r\n";
    // The same link in five forms: UTF-16 with BOM and CRLF, plain CRLF, UTF-8 with BOM, LF with a
    // blank line before the string, and the bare string with no header. Each must give exactly
    // expected, with no BOM or line ending left on it.
    const std::string forms[] = {
        Utf16LeWithBom(windowsForm),
        windowsForm,
        "\xEF\xBB\xBF" + windowsForm,
        "[oledb]\n; Everything after this line is an OLE DB initstring\n\n" + expected,
        expected + "\n",
    };
    const auto dir = test::MakeTempDir("udl");
    for (size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(i);
        const auto file = dir / ("form" + std::to_string(i) + ".udl");
        test::WriteTextFile(file, forms[i]);
        EXPECT_EQ(ReadDataLinkFile(file), expected);
    }
}

TEST(DataLinkFileTest, GivesNothingForMissingEmptyOrOversizedFiles)
{
    const auto dir = test::MakeTempDir("udl");
    test::WriteTextFile(dir / "comments.udl", "[oledb]\n; nothing else\n");
    // The content would parse, but the 70,000 trailing blanks push the file past what the reader
    // accepts.
    test::WriteTextFile(dir / "huge.udl", "Data Source=x.mdb;" + std::string(70000, ' '));
    EXPECT_FALSE(ReadDataLinkFile(dir / "missing.udl"));
    EXPECT_FALSE(ReadDataLinkFile(dir / "comments.udl"));
    EXPECT_FALSE(ReadDataLinkFile(dir / "huge.udl"));
    // A folder, a FIFO and /dev/zero are not regular files. Opening the FIFO for reading with a
    // blocking open would wait for a writer that never comes, and /dev/zero never ends, so each
    // must be turned away without reading it to the end.
    EXPECT_FALSE(ReadDataLinkFile(dir));
    ASSERT_EQ(::mkfifo((dir / "fifo.udl").c_str(), 0600), 0);
    EXPECT_FALSE(ReadDataLinkFile(dir / "fifo.udl"));
    EXPECT_FALSE(ReadDataLinkFile("/dev/zero"));
}

}  // namespace
}  // namespace zb
