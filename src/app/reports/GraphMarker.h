#pragma once
// Graph markers of a report template: comment lines
//   <!--INSERT GRAPH MARKER NAME x1 y1 x2 y2-->
// after which the report's graphs are inserted as drawing elements, the
// i-th marker line getting the i-th graph whatever name it carries.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

inline constexpr std::string_view kGraphMarkerPrefix = "<!--INSERT GRAPH MARKER ";

struct GraphMarkerBox {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    friend bool operator==(const GraphMarkerBox&, const GraphMarkerBox&) = default;
};

bool IsGraphMarker(std::string_view line);

// The box of a marker line: its last three characters (the comment end) are
// dropped and up to four numbers read from the right (y2, x2, y1, x1); the
// numbers not read are 0.
GraphMarkerBox ParseGraphMarker(std::string_view line);

// Copies the template lines to out, each ended by "\n" (a CR before the line
// feed is dropped); after each of the first graphCount marker lines writes
// graphXml(index, box). False when the output cannot be written.
bool InsertGraphs(std::istream& in, std::ostream& out, std::size_t graphCount,
                  const std::function<std::string(std::size_t index, const GraphMarkerBox& box)>& graphXml);
