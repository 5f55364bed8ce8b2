/*
 * Parses a report template's XML and, for each graph picture font index from 1 up, takes the size
 * of the first report font whose name matches the renderer's name for that index, converted to
 * report units. Index 0 is never filled. That entry, any font the template lacks, and every entry
 * when the XML does not parse or has no report root all stay 0.
 */
#include "app/reports/ReportGraphFonts.h"

#include "common/graph/CGraphRenderer.h"
#include "platform/xml/XmlParse.h"
#include "reports/lib/CReportFont.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// Report units are tenths of a millimetre; printing makes a font of points
// in whole units.
constexpr double kReportUnitsPerPoint = 254.0 / 72.0;

double EmHeight(const CReportFont& font)
{
    const double size = font.GetSize();
    // A 10 point font gives round(10 × 254 / 72) = round(35.28) = 35 units, and a size not in
    // points is taken as it stands.
    return font.IsPoints() ? std::round(size * kReportUnitsPerPoint) : size;
}

}  // namespace

GraphTextBoxes::FontHeights ReportGraphFontHeights(std::string_view templateText)
{
    GraphTextBoxes::FontHeights heights{};
    tinyxml2::XMLDocument document;
    if (zb::ParseXml(document, templateText) != tinyxml2::XML_SUCCESS)
        return heights;
    const tinyxml2::XMLElement* report = document.FirstChildElement("report");
    if (!report)
        return heights;
    for (size_t index = 1; index < heights.size(); ++index) {
        const char* name = CGraphRenderer::ReportFontName(static_cast<uint8_t>(index));
        for (const tinyxml2::XMLElement* node = report->FirstChildElement("font"); node;
             node = node->NextSiblingElement("font")) {
            CReportFont font;
            // Fonts that ReadXml rejects are passed over, and the break keeps the first font of a
            // name.
            if (font.ReadXml(node) != 0 && font.GetFontName() == name) {
                // A negative size is counted as 0.
                heights[index] = std::max(0.0, EmHeight(font));
                break;
            }
        }
    }
    return heights;
}
