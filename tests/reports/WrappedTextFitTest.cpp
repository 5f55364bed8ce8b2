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

// A text of lines that each take the height, in a box 100 high: the largest
// height that holds them, its own lines before lines run together, the
// least readable height before a smaller one.
TEST(WrappedTextFitTest, LargestHeightThatHoldsTheLines)
{
    const struct {
        const char* name;
        int ownLines;
        int runTogetherLines;
        WrappedTextFit fit;
    } cases[] = {
        {"fits as it is", 4, 4, {25, false}},
        {"one line more", 5, 5, {20, false}},
        {"own lines down to the least", 10, 2, {10, false}},
        {"too many own lines", 11, 2, {25, true}},
        {"run together, shrunk", 20, 8, {12, true}},
        {"below the least as a last resort", 20, 20, {5, true}},
        {"nothing fits", 200, 200, {1, true}},
    };
    for (const auto& c : cases) {
        const auto fits = [&c](std::int32_t height, bool runTogether) {
            return (runTogether ? c.runTogetherLines : c.ownLines) * height <= 100;
        };
        const WrappedTextFit fit = FitWrappedText(25, 10, fits);
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
        EXPECT_EQ(fit.linesRunTogether, c.fit.linesRunTogether) << c.name;
    }
    EXPECT_EQ(LeastReadableEm(1.0), 18);  // 5 points are 17.6 tenths of a millimetre
    EXPECT_EQ(LeastReadableEm(2.0), 36);
}

}  // namespace
