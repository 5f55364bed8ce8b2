// Graph markers: the box read from a marker line, and graph insertion into
// the template copy.
#include "app/reports/GraphMarker.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

// The four numbers are taken from the right end after dropping the last three characters, so in
// "10 20 30 40 -->" the blank left behind reads as 0 and gives {20, 30, 40, 0}. A value too large
// for int, such as 99999999999, becomes INT32_MAX.
TEST(GraphMarkerTest, BoxIsReadFromTheRight)
{
    const std::pair<const char*, GraphMarkerBox> cases[] = {
        {"<!--INSERT GRAPH MARKER GRAPH0 0 1600 1185 2500-->", {0, 1600, 1185, 2500}},
        {"<!--INSERT GRAPH MARKER GRAPH2 0 1550 1185 2450-->", {0, 1550, 1185, 2450}},
        {"<!--INSERT GRAPH MARKER GRAPH0 10 20 30 40 -->",
         {20, 30, 40, 0}},  // a trailing blank reads as 0 and shifts the rest
        {"<!--INSERT GRAPH MARKER GRAPH0 10 20 30 40xyz", {10, 20, 30, 40}},  // any last three characters go
        {"<!--INSERT GRAPH MARKER GRAPH0 1185 2500-->", {0, 0, 1185, 2500}},  // fewer numbers: the rest 0
        {"<!--INSERT GRAPH MARKER GRAPH0-->", {0, 0, 0, 0}},
        {"<!--INSERT GRAPH MARKER -->", {0, 0, 0, 0}},
        {"<!--INSERT GRAPH MARKER G 1 2 3 99999999999-->", {1, 2, 3, INT32_MAX}},
        {"<!--INSERT GRAPH MARKER G 5 6 7 8 9-->", {6, 7, 8, 9}},  // at most four numbers
    };
    for (const auto& [line, box] : cases)
        EXPECT_EQ(ParseGraphMarker(line), box) << line;
}

// Holds the copied template text and, for each callback call in order, the graph index and the box
// it was given.
struct Inserted {
    std::string text;
    std::vector<std::pair<std::size_t, GraphMarkerBox>> calls;
};

// The callback returns a tag naming the index, so the output shows where each graph was placed.
Inserted Insert(const std::string& templateText, std::size_t graphs)
{
    Inserted result;
    std::istringstream in(templateText);
    std::ostringstream out;
    EXPECT_TRUE(InsertGraphs(in, out, graphs, [&](std::size_t index, const GraphMarkerBox& box) {
        result.calls.emplace_back(index, box);
        return "<G" + std::to_string(index) + "/>";
    }));
    result.text = out.str();
    return result;
}

TEST(GraphMarkerTest, IthMarkerGetsIthGraphAndLinesAreCopied)
{
    // The lines end in CRLF, while the expected output has plain LF. The indented marker and the
    // lowercase marker are not treated as markers.
    const std::string templateText = "<report>\r\n"
                                     "<!--INSERT GRAPH MARKER GRAPH1 0 350 1185 1250-->\r\n"
                                     "  <!--INSERT GRAPH MARKER GRAPH0 1 2 3 4--> indented: no marker\r\n"
                                     "<!--insert graph marker GRAPH0 1 2 3 4-->\r\n"
                                     "<!--INSERT GRAPH MARKER GRAPH0 0 1600 1185 2500-->\r\n"
                                     "<!--INSERT GRAPH MARKER GRAPH2 0 1550 1185 2450-->\r\n"
                                     "</report>";
    const auto two = Insert(templateText, 2);
    // Each graph's tag follows its marker line; the final line, which has no line break, gains
    // one.
    EXPECT_EQ(two.text,
              "<report>\n"
              "<!--INSERT GRAPH MARKER GRAPH1 0 350 1185 1250-->\n<G0/>"
              "  <!--INSERT GRAPH MARKER GRAPH0 1 2 3 4--> indented: no marker\n"
              "<!--insert graph marker GRAPH0 1 2 3 4-->\n"
              "<!--INSERT GRAPH MARKER GRAPH0 0 1600 1185 2500-->\n<G1/>"
              "<!--INSERT GRAPH MARKER GRAPH2 0 1550 1185 2450-->\n"  // all graphs placed: copied alone
              "</report>\n");
    ASSERT_EQ(two.calls.size(), 2u);
    // The first marker says GRAPH1 yet receives graph 0, because graphs go to markers in the order
    // they appear.
    EXPECT_EQ(two.calls[0].second, (GraphMarkerBox{0, 350, 1185, 1250}));  // the name decides nothing
    EXPECT_EQ(two.calls[1].second, (GraphMarkerBox{0, 1600, 1185, 2500}));

    EXPECT_TRUE(Insert(templateText, 0).calls.empty());
    EXPECT_EQ(Insert(templateText, 3).calls.size(), 3u);
    // Only three lines are markers, so five graphs still give only three calls.
    EXPECT_EQ(Insert(templateText, 5).calls.size(), 3u);  // more graphs than markers
}

}  // namespace
