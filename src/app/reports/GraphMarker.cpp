/*
 * Finds the graph marker lines of a report template and reads the box each one names. InsertGraphs
 * streams the template line by line. It tests each line with IsGraphMarker, hands the box from
 * ParseGraphMarker to the caller's graphXml, and writes the returned text right after that marker.
 */
#include "app/reports/GraphMarker.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/LeadingInteger.h"

#include <algorithm>
#include <istream>
#include <ostream>

bool IsGraphMarker(std::string_view line)
{
    return line.starts_with(kGraphMarkerPrefix);
}

GraphMarkerBox ParseGraphMarker(std::string_view line)
{
    std::string_view rest = line.substr(std::min(line.size(), kGraphMarkerPrefix.size()));
    // For "<!--INSERT GRAPH MARKER G 10 20 300 400-->", rest becomes "G 10 20 300 400" once the
    // prefix and "-->" are cut off.
    rest.remove_suffix(std::min<std::size_t>(3, rest.size()));
    std::string text = zb::AsciiToUpper(rest);

    GraphMarkerBox box;
    std::int32_t* const order[] = {&box.y2, &box.x2, &box.y1, &box.x1};
    for (std::int32_t* target : order) {
        const auto blank = text.rfind(' ');
        // Numbers are taken from the right only while a blank with text before it remains, so with
        // no name before the numbers the leftmost number is never read and stays 0.
        if (blank == std::string::npos || blank == 0)
            break;
        *target = zb::ParseLeadingInteger(text.substr(blank));
        text.erase(blank);
    }
    return box;
}

bool InsertGraphs(std::istream& in, std::ostream& out, std::size_t graphCount,
                  const std::function<std::string(std::size_t index, const GraphMarkerBox& box)>& graphXml)
{
    std::size_t placed = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out << line << '\n';
        // Markers after the first graphCount are copied unchanged, and graphs go to markers by
        // order, not by name.
        if (IsGraphMarker(line) && placed < graphCount) {
            out << graphXml(placed, ParseGraphMarker(line));
            ++placed;
        }
    }
    // The flush result also reports a failure of any earlier write to out.
    return static_cast<bool>(out.flush());
}
