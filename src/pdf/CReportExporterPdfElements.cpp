// The content-stream operators of each report element kind, and the colour
// and line-width state that keeps them from repeating.
#include "pdf/CReportExporterPdf.h"

#include "pdf/PdfFormat.h"
#include "pdf/PdfTextLayout.h"
#include "platform/text/Cp1252.h"
#include "reports/lib/CReport.h"
#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportLine.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/CReportPicture.h"
#include "reports/lib/CReportRectangle.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/CReportText.h"
#include "reports/lib/ReportValueForms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Elements without a page or not displayed produce no operators. Table cells and columns pass
// through this check too.
bool Renderable(const CReportItem* element)
{
    return element && element->GetParentPage() && element->IsDisplayed();
}

}  // namespace

void CReportExporterPdf::AppendContent(const std::string& line)
{
    m_content += line;
    m_content += '\n';
}

std::string CReportExporterPdf::FormatColor(ReportColor color, const char* grey, const char* rgb)
{
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    // Equal channels are written as one grey operand with G or g instead of three RGB values.
    if (r == g && g == b)
        return FormatNumber(r / 255.0) + " " + grey;
    return FormatNumber(r / 255.0) + " " + FormatNumber(g / 255.0) + " " + FormatNumber(b / 255.0) + " " + rgb;
}

void CReportExporterPdf::SetStrokeColor(ReportColor color)
{
    // The cache is only valid because every change goes through here and these calls happen
    // outside q/Q pairs, so a Q never restores a colour the cache no longer matches.
    if (color == m_strokeColor)
        return;
    AppendContent(FormatColor(color, "G", "RG"));
    m_strokeColor = color;
}

void CReportExporterPdf::SetFillColor(ReportColor color)
{
    if (color == m_fillColor)
        return;
    AppendContent(FormatColor(color, "g", "rg"));
    m_fillColor = color;
}

void CReportExporterPdf::SetLineWidth(double width)
{
    // Exact comparison: widths that differ only slightly are still written again.
    if (width == m_lineWidth)
        return;
    AppendContent(FormatNumber(width) + " w");
    m_lineWidth = width;
}

std::string CReportExporterPdf::Point(std::int32_t x, std::int32_t y, std::int32_t pageHeight, const char* op) const
{
    // Both coordinates include the current page's borders, and y is flipped to PDF's bottom-up
    // axis.
    return FormatNumber(PageX(x, true)) + " " + FormatNumber(PageY(y, pageHeight, true)) + " " + op;
}

void CReportExporterPdf::ExportElement(CReportElement* element)
{
    if (!element)
        return;
    const std::string& type = element->GetTypeName();
    // Null when the element is not an item. Each exporter then rejects it through Renderable.
    // Unknown type names are ignored.
    auto* item = dynamic_cast<CReportItem*>(element);
    if (type == "line")
        ExportLine(item);
    else if (type == "text")
        ExportText(item);
    else if (type == "rectangle")
        ExportRectangle(item);
    else if (type == "table")
        ExportTable(item);
    else if (type == "picture")
        ExportPicture(item);
    else if (type == "htmltext")
        ExportHtmlText(item);
}

void CReportExporterPdf::ExportStrokedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                           ReportColor color, std::int32_t penWidth, std::int32_t pageHeight)
{
    SetStrokeColor(color);
    SetLineWidth(ToPoints(penWidth));
    // Moves to the first end, draws to the second and strokes with the current colour and width.
    AppendContent(Point(x1, y1, pageHeight, "m"));
    AppendContent(Point(x2, y2, pageHeight, "l"));
    AppendContent("S");
}

void CReportExporterPdf::ExportLine(CReportItem* element)
{
    if (!Renderable(element))
        return;
    const auto* line = static_cast<const CReportLine*>(element);
    ExportStrokedLine(line->GetX(), line->GetY(), line->GetX2(), line->GetY2(), line->GetColor(), line->GetPenWidth(),
                      line->GetParentPage()->GetHeight());
}

void CReportExporterPdf::ExportRectangle(CReportItem* element)
{
    if (!Renderable(element))
        return;
    auto* rectangle = static_cast<CReportRectangle*>(element);
    const std::int32_t pageHeight = rectangle->GetParentPage()->GetHeight();
    SetStrokeColor(rectangle->GetBorderColor());
    SetLineWidth(ToPoints(rectangle->GetBorderWidth()));
    AppendContent(FormatNumber(m_lineWidth) + " w");
    if (!rectangle->IsTransparent())
        SetFillColor(rectangle->GetFillColor());
    const std::int32_t x = rectangle->GetX(), y = rectangle->GetY();
    // Unrotated boxes use re with their lower-left corner, which is the flipped y + height.
    if (rectangle->GetAngle() == 0.0) {
        AppendContent(
            FormatNumber(PageX(x, true)) + " " +
            FormatNumber(PageY(ClampReportValue(std::int64_t{y} + rectangle->GetHeight()), pageHeight, true)) + " " +
            FormatNumber(ToPoints(rectangle->GetWidth())) + " " + FormatNumber(ToPoints(rectangle->GetHeight())) +
            " re");
    } else {
        // Fills the corner points that GetCornerPoints returns. The path starts at corner 3 and
        // runs through 0 to 3, closing where it began.
        rectangle->GetCorners();
        const auto& c = rectangle->GetCornerPoints();
        AppendContent(Point(c[3].x, c[3].y, pageHeight, "m"));
        for (const size_t i : {0, 1, 2, 3})
            AppendContent(Point(c[i].x, c[i].y, pageHeight, "l"));
    }
    // B fills and strokes. A transparent box is only stroked, and its fill colour is never
    // touched.
    AppendContent(rectangle->IsTransparent() ? "S" : "B");
}

void CReportExporterPdf::ExportText(CReportItem* element)
{
    if (!Renderable(element) || !element->GetParentPage()->GetOwner())
        return;
    const auto* textElement = static_cast<const CReportText*>(element);
    const CReport* report = element->GetParentPage()->GetOwner();
    // Template placeholders are filled in before the text is converted to Windows-1252. Text that
    // ends up empty draws nothing.
    const std::string text = zb::Utf8ToCp1252(report->ExpandTemplateText(textElement->GetText()));
    if (text.empty())
        return;

    const CPdfFont* font = nullptr;
    const CReportFont* definition = report->FindFont(textElement->GetFontName());
    if (!definition) {
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__)
            .Warn("'%s' font not found", textElement->GetFontName().c_str());
    } else {
        font = GetFont(definition->GetTypeface(), definition->IsBold(), definition->IsItalic());
        if (!font)
            m_logger.SetSourcePosition(__LINE__, __FILE_NAME__)
                .Error("'%s' font not found in PDF-Fonts", definition->GetTypeface().c_str());
    }
    // An unknown or unloaded font falls back to the first table entry, which can itself be null.
    if (!font && !m_fontTable.empty())
        font = m_fontTable.front().font.get();
    if (!font) {
        // Shown text needs a font in its text block; without one it is left out.
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__)
            .Error("'%s' could not select a font", textElement->GetFontName().c_str());
        return;
    }
    const std::int32_t pageHeight = element->GetParentPage()->GetHeight();
    const std::int32_t x = textElement->GetX(), y = textElement->GetY();
    const std::int32_t width = textElement->GetWidth(), height = textElement->GetHeight();
    SetFillColor(textElement->GetColor());
    // Corners run top-left, bottom-left, bottom-right, top-right, and are turned about the
    // top-left corner by the element's angle.
    ReportPoint corners[4] = {{x, y},
                              {x, ClampReportValue(std::int64_t{y} + height)},
                              {ClampReportValue(std::int64_t{x} + width), ClampReportValue(std::int64_t{y} + height)},
                              {ClampReportValue(std::int64_t{x} + width), y}};
    for (int i = 1; i < 4; ++i)
        RotatePoint(x, y, corners[i], textElement->GetAngle());
    // The save/restore pair limits the clip and the Tf to this element.
    AppendContent("q");
    AppendContent(Point(corners[3].x, corners[3].y, pageHeight, "m"));
    for (const int i : {0, 1, 2, 3})
        AppendContent(Point(corners[i].x, corners[i].y, pageHeight, "l"));
    // Clips to the turned box without painting it, so text beyond the box is cut off.
    AppendContent("W n");

    // Lines as printing lays them out: the first baseline one cell ascent
    // below the top, each further line one cell lower; lines that start
    // below the box are never seen.
    const double boxWidth = ToPoints(width);
    const double radians = textElement->GetAngle() * 3.14159265359 / 180.0;
    std::string shown = text;
    bool wrap = textElement->IsMultiline();
    // FitWrappedLines can shorten the text and change wrap, so both are passed as copies.
    const PrintedFontSize printed = wrap && textElement->IsShrinkToFit()
        ? FitWrappedLines(shown, wrap, definition, *font, boxWidth, height)
        : SizeAsPrinted(definition, *font);
    double size = ToPoints(1) * printed.em;
    const std::vector<std::string> lines =
        TextLines(shown, wrap, *font, size, boxWidth, static_cast<std::size_t>(std::max(height, 0) / printed.cell) + 1);
    // Shrunk to fit, a single line keeps its baseline; more lines keep their top.
    double lineScale = 1.0;
    if (textElement->IsShrinkToFit() && !textElement->IsMultiline()) {
        const double widest = WidestLineWidth(lines, *font, size);
        // Example: the widest line is 120 points in a 100-point box, so fit is 0.833 and the size
        // shrinks by that factor. A single line keeps its line offsets.
        const double fit = widest > boxWidth && boxWidth > 0.0 ? boxWidth / widest : 1.0;
        size *= fit;
        lineScale = lines.size() == 1 ? 1.0 : fit;
    }
    AppendContent("/" + font->m_resourceName + " " + FormatNumber(size) + " Tf");
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const double free = boxWidth - font->GetTextWidth(line, size);
        // The free width is measured per line, so each line aligns on its own.
        const double offset = textElement->GetAlign() == CReportText::RIGHT ? free
            : textElement->GetAlign() == CReportText::CENTER                ? free / 2
                                                                            : 0.0;
        // The first baseline lies one ascent below the top, each further line one cell lower, and
        // all offsets scale with lineScale.
        const double dy = -ToPoints(1) * lineScale * (printed.ascent + printed.cell * static_cast<double>(index));
        AppendContent("BT");
        if (textElement->GetAngle() == 0.0) {
            AppendContent(FormatNumber(PageX(x, true) + offset) + " " + FormatNumber(PageY(y, pageHeight, true) + dy) +
                          " Td");
        } else {
            // The matrix turns text space by the angle about the box's top-left point. Td then
            // places the line in that turned space.
            AppendContent(FormatNumber(std::cos(radians)) + " " + FormatNumber(std::sin(radians)) + " " +
                          FormatNumber(-std::sin(radians)) + " " + FormatNumber(std::cos(radians)) + " " +
                          FormatNumber(PageX(x, true)) + " " + FormatNumber(PageY(y, pageHeight, true)) + " Tm");
            AppendContent(FormatNumber(offset) + " " + FormatNumber(dy) + " Td");
        }
        // No TL operator is written, so the leading stays 0 and ' shows the line at the Td point
        // without moving.
        AppendContent("(" + EscapeStringLiteral(line) + ")'");
        AppendContent("ET");
    }
    AppendContent("Q");
}

void CReportExporterPdf::ExportHtmlText(CReportItem* element)
{
    if (!Renderable(element) || !element->GetParentPage()->GetOwner())
        return;
    auto* html = static_cast<CReportHtmlText*>(element);
    if (html->GetWidth() < 1 || html->GetHeight() < 1)
        return;  // as in print: an empty box shows nothing
    const CReport* report = element->GetParentPage()->GetOwner();
    // Variables are expanded first, so the runs are parsed from the text as it will be shown and
    // sized with the loaded metrics.
    CPdfHtmlText* runs = PrepareHtmlRuns(html, report->ExpandVariables(html->GetMarkup()));
    runs->SplitWords();
    // The measure callback reads the fonts through this exporter, so the layout uses the same
    // metrics as the drawing below.
    runs->LayoutLines(html->GetWidth(), html->GetHeight(), &CReportExporterPdf::MeasureHtmlRun, this);

    const std::int32_t pageHeight = element->GetParentPage()->GetHeight();
    const std::int32_t x = html->GetX(), y = html->GetY();
    const std::int32_t right = ClampReportValue(std::int64_t{x} + html->GetWidth());
    const std::int32_t bottom = ClampReportValue(std::int64_t{y} + html->GetHeight());
    for (const CPdfHtmlRun& run : runs->Runs()) {
        const CPdfFont* font = GetFont(run.m_face, run.m_bold, run.m_italic);
        if (run.m_text.empty() || !font)
            continue;  // shown text needs a font in its text block
        // Colour is set before q, so the cached fill colour still holds after Q.
        SetFillColor(run.m_color);
        AppendContent("q");
        // Each run is clipped to the whole element box on its own, so no run draws outside it.
        AppendContent(Point(right, y, pageHeight, "m"));
        AppendContent(Point(x, y, pageHeight, "l"));
        AppendContent(Point(x, bottom, pageHeight, "l"));
        AppendContent(Point(right, bottom, pageHeight, "l"));
        AppendContent(Point(right, y, pageHeight, "l"));
        AppendContent("W n");
        AppendContent("/" + font->m_resourceName + " " +
                      FormatNumber(ToPoints(1) * SizeOfPoints(run.m_size, *font).em) + " Tf");
        AppendContent("BT");
        // The run's offsets are added to the box's top-left corner, and Point flips the result to
        // PDF coordinates.
        AppendContent(Point(ClampReportValue(std::int64_t{x} + run.m_x), ClampReportValue(std::int64_t{y} + run.m_y),
                            pageHeight, "Td"));
        AppendContent("(" + EscapeStringLiteral(run.m_text) + ")'");
        AppendContent("ET");
        AppendContent("Q");
    }
}

void CReportExporterPdf::ExportPicture(CReportItem* element)
{
    if (!Renderable(element))
        return;
    const auto* picture = static_cast<const CReportPicture*>(element);
    if (!picture->GetPicture())
        return;
    // Only images that WriteImage could write have an entry here.
    const auto image = m_images.find(picture->GetFileName());
    if (image == m_images.end())
        return;
    std::int32_t x = picture->GetX(), y = picture->GetY();
    std::int32_t width = picture->GetWidth(), height = picture->GetHeight();
    // GetDrawRect may change the position and size from the element's box.
    picture->GetDrawRect(x, y, width, height);
    const std::int32_t pageHeight = element->GetParentPage()->GetHeight();
    AppendContent("q");
    // Scales the unit image square to width × height, with its lower-left corner at the flipped
    // bottom edge.
    AppendContent(FormatNumber(ToPoints(width)) + " 0 0 " + FormatNumber(ToPoints(height)) + " " +
                  FormatNumber(PageX(x, true)) + " " +
                  FormatNumber(PageY(ClampReportValue(std::int64_t{y} + height), pageHeight, true)) + " cm");
    AppendContent("/Im" + std::to_string(image->second) + " Do");
    AppendContent("Q");
}

void CReportExporterPdf::ExportTable(CReportItem* element)
{
    if (!Renderable(element))
        return;
    const auto* table = static_cast<const CReportTable*>(element);
    // A row height below 1 would give empty rows, so such a table draws nothing.
    if (table->GetRowHeight() < 1)
        return;
    const std::int32_t rows = table->GetShownRows();
    const std::int32_t first = table->GetFirstRow();
    for (std::int32_t r = first; r < first + rows; ++r) {
        // Each row starts row height × (r − first) below the table top.
        const std::int32_t top = ClampReportValue(std::int64_t{r - first} * table->GetRowHeight() + table->GetY());
        const std::int32_t bottom = ClampReportValue(std::int64_t{top} + table->GetRowHeight());
        std::int32_t left = table->GetX();
        for (const auto& column : table->GetColumns()) {
            const std::int32_t right = ClampReportValue(std::int64_t{left} + column->GetWidth());
            const auto& spacing = column->GetCellSpacing();
            const ReportRect outer{left, top, right, bottom};
            // Spacing shrinks the cell from the left, top, right and bottom, in that order, giving
            // the area the cell content is placed in.
            const ReportRect inner{left + spacing[0], top + spacing[1], right - spacing[2], bottom - spacing[3]};
            // Row numbers are passed 1-based.
            ExportTableColumn(column.get(), outer, inner, table->GetName(), r + 1);
            left = right;
        }
    }
}

void CReportExporterPdf::ExportTableColumn(CReportColumn* column, const ReportRect& outer, const ReportRect& inner,
                                           const std::string& tableName, std::int32_t row)
{
    if (!Renderable(column))
        return;
    bool content = false;
    // Names the variable that holds this row's value for the column.
    const std::string variable = CReportColumn::CellVariable(tableName, column->GetName(), row);
    // The copy of the column's cell template placed in the inner rectangle is exported like any
    // other element. It also reports whether there was content.
    if (std::unique_ptr<CReportItem> cell = column->MakeCellCopy(inner, variable, content))
        ExportElement(cell.get());
    // Empty cells get borders only when the column asks for them always.
    if (!content && !column->GetShowBorderAlways())
        return;
    const auto& thickness = column->GetBorderThickness();
    const ReportColor color = column->GetBorderColor();
    const std::int32_t pageHeight = column->GetParentPage()->GetHeight();
    // Thickness indices are left, top, right and bottom. A thickness of 0 or less leaves that side
    // open.
    if (thickness[0] > 0)
        ExportStrokedLine(outer.left, outer.bottom, outer.left, outer.top, color, thickness[0], pageHeight);
    if (thickness[2] > 0)
        ExportStrokedLine(outer.right, outer.bottom, outer.right, outer.top, color, thickness[2], pageHeight);
    if (thickness[1] > 0)
        ExportStrokedLine(outer.left, outer.top, outer.right, outer.top, color, thickness[1], pageHeight);
    if (thickness[3] > 0)
        ExportStrokedLine(outer.left, outer.bottom, outer.right, outer.bottom, color, thickness[3], pageHeight);
}
