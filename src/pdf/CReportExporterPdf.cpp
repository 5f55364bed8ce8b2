/*
 * Builds the whole PDF in memory in one pass. WriteDocumentHead writes the info dictionary, the
 * catalog, a reserved page-tree object, every font and image object and one shared resource
 * dictionary, so the page objects written later can point at all of them. Export then walks the
 * print pages: BeginPage opens a content stream, the element exporters append operators to
 * m_content, and EndPage compresses it and writes its length as a separate object.
 * WriteDocumentTail fills the reserved page tree and the cross-reference table, and only then are
 * the bytes written to disk. The font table links the phases: CollectFonts gathers faces,
 * WriteFont loads their metrics, and the text code finds them through GetFont.
 */
#include "pdf/CReportExporterPdf.h"

#include "common/logging/TraceLog.h"
#include "pdf/CPdfTtfFont.h"
#include "pdf/CPdfType1Font.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfTextLayout.h"
#include "platform/files/AtomicFile.h"
#include "platform/gdi/FontFace.h"
#include "platform/text/Cp1252.h"
#include "reports/lib/CReport.h"
#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/CReportPicture.h"
#include "reports/lib/ReportValueForms.h"

#include <QImage>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask()
{
    // The mask is parsed from procfs because umask() can only read it by setting it.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    // Used when procfs or the Umask line is missing. Example: a line "Umask:\t0022" parses in base
    // 8 to 022, so a new report gets 0666 & ~022 = 0644.
    return 022;
}

// A report is the user's document: a new file gets the permissions the
// user's umask gives, as any file the user makes; a replaced file keeps its own.
bool WriteReportFile(const std::string& path, std::string_view bytes)
{
    struct stat existing { };
    // The check must come before the write, because afterwards the path exists in either case.
    const bool isNew = ::stat(path.c_str(), &existing) != 0;
    if (!zb::WriteFileAtomically(path, bytes))
        return false;
    if (isNew)
        ::chmod(path.c_str(), 0666 & ~CurrentUmask());
    return true;
}

std::string Format(const char* format, auto... args)
{
    // Output longer than 255 characters is cut by snprintf.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::shared_ptr<CPdfFont> LoadTrueType(const std::string& face, std::int32_t bold, std::int32_t italic)
{
    auto font = std::make_shared<CPdfTtfFont>();
    if (!font->Load(face, bold != 0, italic != 0))
        return nullptr;
    // A face file with its own slant still gets ItalicAngle 0 when the entry asks for an upright
    // style.
    if (!italic)
        font->m_italicAngle = 0;
    return font;
}

// The metrics of the face that printing draws for a face without metrics of
// its own: its Windows stand-in, else the fallback face.
std::shared_ptr<CPdfFont> LoadStandIn(const std::string& face, std::int32_t bold, std::int32_t italic,
                                      TraceLogger& logger)
{
    // Tried in order, and the first family that loads as TrueType wins. Neither loading gives
    // null, and the caller then drops the font.
    for (const QString& family : {zb::FontFace::ResolveFamily(face), zb::FontFace::FallbackFamily()}) {
        if (auto font = LoadTrueType(family.toStdString(), bold, italic)) {
            logger.SetSourcePosition(__LINE__, __FILE_NAME__)
                .Warn("'%s' is drawn in '%s'", face.c_str(), family.toStdString().c_str());
            return font;
        }
    }
    return nullptr;
}

}  // namespace

// The default clock reads the system time. SetClock can replace it so that /CreationDate is fixed.
CReportExporterPdf::CReportExporterPdf() : m_clock([] { return std::time(nullptr); })
{
    TraceLog::Instance()->CreateLogger(m_logger, "CReportExporterPdf", LEVEL_PARENT);
}

CReportExporterPdf::~CReportExporterPdf()
{
    // Releases the output buffer, the content and the font metrics.
    Reset();
}

void CReportExporterPdf::Reset()
{
    m_output.Clear();
    m_pageObjects.clear();
    m_images.clear();
    m_content.clear();
    m_report = nullptr;
    m_currentPage = nullptr;
    m_strokeColor = 0;
    m_fillColor = 0;
    m_lineWidth = 0.0;
    m_fontTable.clear();
}

bool CReportExporterPdf::Export(CReport* report, const std::string& path)
{
    if (!report)
        return false;
    if (!report->ArePrintPagesComplete()) {
        // A report cut at the page limit would pass for the whole one.
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("the report's print pages were cut short");
        return false;
    }
    Reset();
    m_report = report;
    WriteDocumentHead();
    // A report with no fonts at all still exports. Otherwise at least one table entry must have
    // loaded metrics.
    bool anyFontLoaded = m_fontTable.empty();
    for (const PdfFontEntry& entry : m_fontTable)
        anyFontLoaded = anyFontLoaded || entry.font != nullptr;
    if (!anyFontLoaded) {
        // Text could not be shown at all; a file without it would pass for a report.
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("none of the report's fonts could be loaded");
        return false;
    }
    for (const auto& page : report->GetPrintPages()) {
        // Null pages are skipped here, in CollectFonts and in the page tree alike, so /Count only
        // counts written pages.
        if (!page)
            continue;
        BeginPage(page.get());
        // Set only while this page's children are exported, so PageX and PageY add this page's
        // borders. Outside that span they add none.
        m_currentPage = page.get();
        for (const auto& child : page->GetChildren())
            ExportElement(child.get());
        m_currentPage = nullptr;
        EndPage();
    }
    WriteDocumentTail();
    return WriteReportFile(path, m_output.Bytes());
}

// ---- document structure ----------------------------------------------------

void CReportExporterPdf::WriteDocumentHead()
{
    m_output.AppendLine("%PDF-1.3");
    // The high-byte comment line marks the file as binary for transfer tools.
    m_output.AppendLine("%\xE2\xE3\xCF\xD3");

    m_output.BeginDictObject(true);
    const std::time_t now = m_clock();
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    // Local time without a zone suffix, e.g. D:20240131235900 for 23:59:00 on 31 January 2024.
    std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &local);
    m_output.AppendLine(std::string("/CreationDate (D:") + date + ")");
    m_output.AppendLine("/Producer (corvisto PDF)");
    m_output.EndObject(true);

    m_output.BeginDictObject(true);
    m_output.AppendLine("/Type /Catalog");
    // The catalog names object 3 as the page tree. The info object, the catalog and this
    // reservation must stay first and in this order, so that the reserved object gets that number
    // for WriteDocumentTail.
    m_output.AppendLine("/Pages 3 0 R");
    m_output.EndObject(true);

    m_output.ReserveObject();
    // Fonts, and the image objects CollectFonts writes, must exist before WriteResources so it can
    // list their object numbers.
    CollectFonts();
    for (size_t i = 0; i < m_fontTable.size(); ++i) {
        PdfFontEntry& entry = m_fontTable[i];
        // Resource names follow the table order: entry i becomes F(i+1). A failed load leaves font
        // null and objectNumber -1.
        entry.font =
            WriteFont(entry.face, entry.bold, entry.italic, static_cast<std::int32_t>(i + 1), entry.objectNumber);
    }
    WriteResources();
}

void CReportExporterPdf::AddFontEntry(const std::string& face, std::int32_t bold, std::int32_t italic)
{
    // Entries are unique per face, bold and italic value. The first occurrence fixes the entry's
    // position and therefore its F number.
    if (FindFontEntry(face, bold, italic) < 0)
        m_fontTable.push_back({face, bold, italic, nullptr, -1});
}

void CReportExporterPdf::CollectFonts()
{
    for (const auto& font : m_report->GetFonts())
        if (font)
            AddFontEntry(font->GetTypeface(), font->IsBold(), font->IsItalic());
    for (const auto& page : m_report->GetPrintPages()) {
        if (!page)
            continue;
        for (const auto& child : page->GetChildren()) {
            if (child->GetTypeName() == "picture") {
                // Pictures are written as image objects now, while collecting, so that the
                // resource dictionary can list them.
                WriteImage(static_cast<const CReportPicture*>(child.get()));
            } else if (child->GetTypeName() == "htmltext") {
                auto* html = static_cast<CReportHtmlText*>(child.get());
                // Only the faces matter here. Font metrics are not loaded yet, so PrepareHtmlRuns
                // sizes with a cell ratio of 1. ExportHtmlText prepares the runs again once the
                // metrics exist.
                const CPdfHtmlText* runs = PrepareHtmlRuns(html, html->GetMarkup());
                for (const CPdfHtmlRun& run : runs->Runs())
                    AddFontEntry(run.m_face, run.m_bold, run.m_italic);
            }
        }
    }
}

// The element's run list (made when it has none) parsed from the markup, in
// the default style of the element's font definition.
CPdfHtmlText* CReportExporterPdf::PrepareHtmlRuns(CReportHtmlText* element, const std::string& markup)
{
    // The run list lives on the element and is reused between calls. A missing list, or one of
    // another type, is replaced by a new one.
    auto* runs = dynamic_cast<CPdfHtmlText*>(element->GetPdfRuns());
    if (!runs) {
        auto made = std::make_unique<CPdfHtmlText>();
        runs = made.get();
        element->SetPdfRuns(std::move(made));
    }
    CPdfHtmlRun& style = runs->m_defaultStyle;
    // The default style is rebuilt on each call, so a font definition found earlier cannot leak
    // into this one.
    style.Clear();
    style.m_face = "Arial";
    style.m_size = 10;
    const CReportPage* page = element->GetParentPage();
    if (page && page->GetOwner()) {
        if (const CReportFont* font = page->GetOwner()->FindFont(element->GetFontName())) {
            style.m_face = font->GetTypeface();
            style.m_bold = font->IsBold();
            style.m_italic = font->IsItalic();
            // A size in template units is the cell height, as in print.
            const CPdfFont* metrics = GetFont(font->GetTypeface(), font->IsBold(), font->IsItalic());
            // Without loaded metrics the ratio falls back to 1, and the size is then taken as the
            // em.
            const double cellPerEm = metrics && metrics->GetCellHeight() > 0 ? metrics->GetCellHeight() / 1000.0 : 1.0;
            // Example: a cell height of 1150 gives cellPerEm 1.15, so a template size that
            // converts to 11.5 points becomes TruncToInt(10 + 0.5) = 10 points of em.
            style.m_size = font->IsPoints() ? font->GetSize() : TruncToInt(ToPoints(font->GetSize()) / cellPerEm + 0.5);
        }
    }
    // The parser receives Windows-1252 bytes, like every other string that is measured or written.
    runs->Parse(zb::Utf8ToCp1252(markup));
    return runs;
}

void CReportExporterPdf::WriteResources()
{
    m_resourcesObject = m_output.BeginDictObject(true);
    m_output.AppendLine("/ProcSet [ /PDF /Text /ImageC]");
    m_output.AppendString("/Font << ");
    for (size_t i = 0; i < m_fontTable.size(); ++i) {
        const PdfFontEntry& entry = m_fontTable[i];
        // Fonts that failed to load get no /Font entry. Their F names are therefore never used,
        // because GetFont returns null for them.
        if (!entry.font || entry.objectNumber < 0)
            continue;
        if (i != 0)
            m_output.AppendString("         ");
        m_output.AppendString(
            Format("/%s %d 0 R ", EscapeName(entry.font->m_resourceName).c_str(), entry.objectNumber));
        m_output.AppendLine("");
    }
    m_output.AppendLine("      >>");
    if (!m_images.empty()) {
        m_output.AppendString("/XObject << ");
        bool first = true;
        for (const auto& [fileName, number] : m_images) {
            if (!first)
                m_output.AppendString("            ");
            first = false;
            // Each image is named after its own object number, so ExportPicture can rebuild the
            // name from m_images.
            m_output.AppendString(Format("/Im%d %d 0 R ", number, number));
            m_output.AppendLine("");
        }
        m_output.AppendLine("         >>");
    }
    m_output.EndObject(true);
}

std::shared_ptr<CPdfFont> CReportExporterPdf::WriteFont(const std::string& face, std::int32_t bold, std::int32_t italic,
                                                        std::int32_t number, std::int32_t& objectNumber)
{
    std::shared_ptr<CPdfFont> font = LoadTrueType(face, bold, italic);
    if (!font) {
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Warn("'%s'is no TTF-Font", face.c_str());
        auto type1 = std::make_shared<CPdfType1Font>();
        if (type1->Load(face))
            font = type1;
        else
            m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Warn("'%s'is no PFM-Font", face.c_str());
    }
    if (!font) {
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("no font info for '%s'", face.c_str());
        font = LoadStandIn(face, bold, italic, m_logger);
        if (!font)
            return nullptr;
    }
    font->m_resourceName = Format("F%d", number);
    std::string baseFont = EscapeName(font->m_baseFont);
    // The style suffix on /BaseFont tells readers which weight and slant of the unembedded face to
    // use.
    if (bold && italic)
        baseFont += ",BoldItalic";
    else if (bold)
        baseFont += ",Bold";
    else if (italic)
        baseFont += ",Italic";

    m_output.BeginDictObject(true);
    m_output.AppendLine("/Type /Font");
    m_output.AppendLine("/Subtype /" + CPdfFont::GetSubtypeName(font->m_fontType));
    m_output.AppendLine("/BaseFont /" + baseFont);
    m_output.AppendLine("/Name /" + EscapeName(font->m_resourceName));
    m_output.AppendLine("/Encoding /" + CPdfFont::GetEncodingName(font->m_encoding));
    m_output.AppendLine(Format("/FirstChar %d", font->m_firstChar));
    m_output.AppendLine(Format("/LastChar %d", font->m_lastChar));
    // The font dictionary is the open object, so its descriptor becomes the next object, written
    // right after it.
    m_output.AppendLine(Format("/FontDescriptor %d 0 R", m_output.ObjectCount() + 1));
    std::string widths = "/Widths [";
    for (std::int32_t c = font->m_firstChar; c <= font->m_lastChar; ++c) {
        // Breaks the array every 16 codes, except at 32, which follows the bracket directly.
        // Example: with first 32, codes 32 to 47 share the first line and 48 starts a new one.
        if (c % 16 != 0)
            widths += ' ';
        else if (c != 32)
            widths += '\n';
        const size_t index = static_cast<size_t>(c - font->m_firstChar);
        // Codes outside the metrics' width table get width 0.
        widths += std::to_string(index < font->m_widths.size() ? font->m_widths[index] : 0);
    }
    m_output.AppendString(widths);
    m_output.AppendLine("]");
    m_output.EndObject(true);
    // The number of the font dictionary just closed, which the resource dictionary refers to.
    objectNumber = m_output.ObjectCount();

    m_output.BeginDictObject(true);
    m_output.AppendLine("/Type /FontDescriptor");
    m_output.AppendLine("/FontName /" + baseFont);
    m_output.AppendLine(Format("/Flags %d", font->m_flags));
    m_output.AppendLine(Format("/FontBBox [%d %d %d %d]", font->m_fontBBox.left, font->m_fontBBox.bottom,
                               font->m_fontBBox.right, font->m_fontBBox.top));
    m_output.AppendLine(Format("/StemV %d", font->m_stemV));
    m_output.AppendLine(Format("/ItalicAngle %d", font->m_italicAngle));
    m_output.AppendLine(Format("/CapHeight %d", font->m_capHeight));
    // The cell the text was placed in, so that readers box each word as printing does.
    m_output.AppendLine(Format("/Ascent %d", font->m_cellAscent));
    // The metrics keep the descent as a positive distance, while PDF expects it below the
    // baseline, hence the sign.
    m_output.AppendLine(Format("/Descent %d", -font->m_cellDescent));
    m_output.EndObject(true);
    return font;
}

void CReportExporterPdf::WriteImage(const CReportPicture* picture)
{
    // Pictures are shared by file name: the first picture with a given name defines the image
    // object for all of them.
    if (!picture || m_images.contains(picture->GetFileName()) || !picture->GetPicture())
        return;
    const QImage& image = *picture->GetPicture();
    // Only 8-bit RGB is copied, because that matches /DeviceRGB with 8 bits. Other formats, or a
    // failed compression, leave no entry in m_images, so ExportPicture then draws nothing.
    if (image.isNull() || image.format() != QImage::Format_RGB888)
        return;
    // Rows top to bottom, width x 3 bytes each, without QImage's line padding.
    const size_t rowBytes = static_cast<size_t>(image.width()) * 3;
    std::string pixels;
    pixels.reserve(rowBytes * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    std::string compressed;
    if (!FlateCompress(pixels, compressed))
        return;
    const std::int32_t number = m_output.BeginDictObject(false);
    m_output.AppendLine("<< /Type /XObject");
    m_output.AppendLine("   /Subtype /Image");
    m_output.AppendLine(Format("   /Width %d", image.width()));
    m_output.AppendLine(Format("   /Height %d", image.height()));
    m_output.AppendLine("   /ColorSpace /DeviceRGB");
    m_output.AppendLine("   /BitsPerComponent 8");
    m_output.AppendLine("   /Filter /FlateDecode");
    m_output.AppendLine(Format("   /Length %zu", compressed.size()));
    m_output.AppendLine(">>");
    m_output.AppendLine("stream");
    m_output.AppendString(compressed);
    m_output.AppendLine("endstream");
    m_output.EndObject(false);
    // The entry is added only after the object is complete.
    m_images[picture->GetFileName()] = number;
}

void CReportExporterPdf::BeginPage(const CReportPage* page)
{
    if (!page)
        return;
    const std::int32_t pageObject = m_output.BeginDictObject(true);
    m_output.AppendLine("/Type /Page");
    m_output.AppendLine("/Parent 3 0 R");
    m_output.AppendLine(Format("/Resources %d 0 R", m_resourcesObject));
    // The content stream is always written as the object right after its page.
    m_output.AppendLine(Format("/Contents %d 0 R", m_output.ObjectCount() + 1));
    m_output.AppendLine("/MediaBox [0 0 " + FormatNumber(ToPoints(page->GetWidth())) + " " +
                        FormatNumber(ToPoints(page->GetHeight())) + "]");
    m_output.EndObject(true);
    m_pageObjects.push_back(pageObject);

    m_output.BeginDictObject(true);
    m_output.AppendLine("/Filter /FlateDecode");
    // The stream dictionary is written before the stream's size is known, so /Length points at the
    // object that EndPage writes afterwards.
    m_output.AppendLine(Format("/Length %d 0 R", m_output.ObjectCount() + 1));
    m_output.AppendLine(">>");
    m_output.AppendLine("stream");
    m_content.clear();
    // These match the PDF defaults at the start of each page (black, width 1), so the Set methods
    // only emit operators on a real change.
    m_strokeColor = 0;
    m_fillColor = 0;
    m_lineWidth = 1.0;
}

void CReportExporterPdf::EndPage()
{
    std::string compressed;
    FlateCompress(m_content, compressed);  // sized by compressBound: fails only without memory
    m_output.AppendString(compressed);
    m_content.clear();
    m_output.AppendLine("endstream");
    m_output.EndObject(false);
    // This object's number is the one BeginPage predicted for /Length.
    m_output.BeginDictObject(false);
    m_output.AppendLine(std::to_string(compressed.size()));
    m_output.EndObject(false);
}

void CReportExporterPdf::WriteDocumentTail()
{
    // Fills the object reserved in WriteDocumentHead. Kids follow the order in which pages were
    // written.
    m_output.BeginReservedObject(3);
    m_output.AppendLine("<<");
    m_output.AppendLine("/Type /Pages");
    m_output.AppendLine(Format("/Count %zu", m_pageObjects.size()));
    std::string kids = "/Kids [ ";
    for (const std::int32_t page : m_pageObjects)
        kids += Format("%d 0 R ", page);
    m_output.AppendLine(kids + "]");
    m_output.EndObject(true);
    // The catalog and info objects were written first, as 2 and 1.
    m_output.WriteCrossReference(2, 1);
}

// ---- fonts and coordinates --------------------------------------------------

std::int32_t CReportExporterPdf::FindFontEntry(const std::string& face, std::int32_t bold, std::int32_t italic) const
{
    for (size_t i = 0; i < m_fontTable.size(); ++i) {
        const PdfFontEntry& entry = m_fontTable[i];
        // Bold and italic must match as stored values, not just as true or false.
        if (entry.face == face && entry.bold == bold && entry.italic == italic)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

CPdfFont* CReportExporterPdf::GetFont(const std::string& face, std::int32_t bold, std::int32_t italic) const
{
    const std::int32_t index = FindFontEntry(face, bold, italic);
    // Null both for an unknown combination and for an entry whose metrics did not load.
    return index < 0 ? nullptr : m_fontTable[static_cast<size_t>(index)].font.get();
}

double CReportExporterPdf::PageX(std::int32_t x, bool withBorder) const
{
    const std::int32_t border = withBorder && m_currentPage ? m_currentPage->GetLeftBorder() : 0;
    // The sum is formed in 64 bits and clamped, so a large border cannot overflow.
    return ToPoints(ClampReportValue(std::int64_t{x} + border));
}

double CReportExporterPdf::PageY(std::int32_t y, std::int32_t pageHeight, bool withBorder) const
{
    const std::int32_t border = withBorder && m_currentPage ? m_currentPage->GetTopBorder() : 0;
    // PDF measures up from the bottom. Example: page height 2970, y 100 and top border 50 give
    // 2820 units above the bottom edge.
    return ToPoints(ClampReportValue(std::int64_t{pageHeight} - (std::int64_t{y} + border)));
}

PdfRunSize CReportExporterPdf::MeasureHtmlRun(const std::string& text, const CPdfHtmlRun* run, void* context)
{
    const auto* exporter = static_cast<const CReportExporterPdf*>(context);
    if (!run || !exporter)
        return {};
    const CPdfFont* font = exporter->GetFont(run->m_face, run->m_bold, run->m_italic);
    if (!font)
        return {};
    // Lines as printing sets them: a cell high, the baseline a cell ascent down.
    const PrintedFontSize printed = SizeOfPoints(run->m_size, *font);
    // The width goes from points back to report units, 254 per 72 points. It is rounded, while
    // cell height and ascent are truncated.
    return {TruncToInt(font->GetTextWidth(text, ToPoints(1) * printed.em) * 254.0 / 72.0 + 0.5),
            TruncToInt(printed.cell), TruncToInt(printed.ascent)};
}
