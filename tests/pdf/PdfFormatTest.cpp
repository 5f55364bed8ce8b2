/*
 * Checks the PDF writer's low-level formatters: numbers always with a point and six decimals
 * whatever the C numeric locale, escaping of strings and names, and Flate compression of data that
 * does not shrink.
 */
#include "pdf/PdfFormat.h"
#include "pdf/CPdfOutput.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

TEST(PdfFormat, NumbersAlwaysHaveAPoint)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {595.2755906, "595.276000"},
        {0, "0.000000"},
        {-1.4173, "-1.417000"},
        {1 / 255.0, "0.004000"},
        {0.0005, "0.001000"},
        {-0.0004, "0.000000"},
        {12345678.9, "12345678.900000"},
        {std::numeric_limits<double>::quiet_NaN(), "0.000000"},
        {std::numeric_limits<double>::infinity(), "0.000000"},
    };
    // The name setlocale returns may be overwritten by the next call, so it is copied before the
    // locales are switched and is restored at the end.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // German locales use a decimal comma; any locale not installed is skipped.
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const auto& c : cases)
            EXPECT_EQ(FormatNumber(c.value), c.text) << locale << " " << c.value;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PdfFormat, StringsAndNamesAreEscaped)
{
    EXPECT_EQ(EscapeString("a(b)c\\d"), "a\\(b\\)c\\\\d");
    // The two characters backslash and n become a real newline, while bytes above 127 and control
    // bytes pass unchanged.
    EXPECT_EQ(EscapeString("one\\ntwo"), "one\ntwo");
    EXPECT_EQ(EscapeString("\xE4\x01"), "\xE4\x01");
    EXPECT_EQ(EscapeName("Times New Roman"), "Times#20New#20Roman");
    EXPECT_EQ(EscapeName("A#(B)"), "A#23#28B#29");
    EXPECT_EQ(EscapeName("a/b<c>[d]{e}%\x7F\xE4"), "a#2Fb#3Cc#3E#5Bd#5D#7Be#7D#25#7F#E4");
    EXPECT_EQ(EscapeName("Arial,Bold"), "Arial,Bold");
}

TEST(PdfFormat, IncompressibleDataFitsTheBuffer)
{
    std::string noise(5000, '\0');
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 16);
    }
    std::string compressed;
    ASSERT_TRUE(FlateCompress(noise, compressed));
    EXPECT_GT(compressed.size(), noise.size());
    // Even empty input yields a non-empty zlib stream.
    ASSERT_TRUE(FlateCompress("", compressed));
    EXPECT_FALSE(compressed.empty());
}
