#include "reports/lib/WrappedTextFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WrappedTextFitTest, LinesRunTogetherOneBlankAPlace)
{
    const struct {
        const char* text;
        const char* joined;
    } cases[] = {
        {"Hydro Works", "Hydro Works"}, {"Hydro\r\nPlant 7\nGate 3\rRoom", "Hydro Plant 7 Gate 3 Room"},
        {"a \r\n\r\n  \r\n b", "a b"},  {"\r\n\r\n  Hydro\r\n\r\n", "Hydro"},
        {"  Hydro  ", "  Hydro  "},     {"\r\n\n\r", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesRunTogether(c.text), c.joined) << c.text;
}

TEST(WrappedTextFitTest, EmptyLinesAtTheEndLeftOut)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Hydro\r\nPlant 7", "Hydro\r\nPlant 7"},
        {"Hydro\r\nPlant 7\r\n", "Hydro\r\nPlant 7"},
        {"Hydro  \r\n  \r\n\n\r", "Hydro  "},
        {"\r\n\r\nHydro", "\r\n\r\nHydro"},
        {"  Hydro  ", "  Hydro  "},
        {" \r\n \r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutEmptyLinesAtTheEnd(c.text), c.shown) << c.text;
}

// A text of lines that each take the height, in a box 100 high: as typed
// where it fits so at the full height, else the largest height that holds
// its lines wrapped, its own lines before lines run together, the least
// readable height before a smaller one.
TEST(WrappedTextFitTest, LargestHeightThatHoldsTheLines)
{
    const struct {
        const char* name;
        int typedLines;  // 0: a line too wide
        int wrappedLines;
        int runTogetherLines;
        WrappedTextFit fit;
    } cases[] = {
        {"fits as typed", 4, 4, 4, {25, LineLayout::AsTyped}},
        {"a line too wide", 0, 4, 4, {25, LineLayout::Wrapped}},
        {"one line more", 5, 5, 5, {20, LineLayout::Wrapped}},
        {"own lines down to the least", 10, 10, 2, {10, LineLayout::Wrapped}},
        {"too many own lines", 11, 11, 2, {25, LineLayout::RunTogether}},
        {"run together, shrunk", 20, 20, 8, {12, LineLayout::RunTogether}},
        {"below the least as a last resort", 20, 20, 20, {5, LineLayout::RunTogether}},
        {"nothing fits", 200, 200, 200, {1, LineLayout::RunTogether}},
    };
    for (const auto& c : cases) {
        const auto fits = [&c](std::int32_t height, LineLayout layout) {
            const int lines = layout == LineLayout::AsTyped ? c.typedLines
                : layout == LineLayout::Wrapped             ? c.wrappedLines
                                                            : c.runTogetherLines;
            return lines > 0 && lines * height <= 100;
        };
        const WrappedTextFit fit = FitWrappedText(25, 10, fits);
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
        EXPECT_EQ(fit.layout, c.fit.layout) << c.name;
    }
    EXPECT_EQ(LeastReadableEm(1.0), 18);  // 5 points are 17.6 tenths of a millimetre
    EXPECT_EQ(LeastReadableEm(2.0), 36);
}

}  // namespace
