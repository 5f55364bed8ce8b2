/*
 * Implements the report document. LoadFromFile reads a template file, turns old Windows-1252 text
 * into UTF-8 when the file has no XML declaration and is not valid UTF-8, parses it, and hands the
 * "report" element to ReadXml, which rebuilds the template pages and fonts. SetVariable fills the
 * map that Expand uses to replace "$name" references; a name ending in ".N" also raises the row
 * count of its base. BuildPrintPages clones each template page as many times as its page count
 * into the print pages, and RenderPage, PrintPages and Print draw those pages on a device context.
 * RemoveAll empties pages, fonts, variables, row counts and the picture cache together; ReadXml
 * and the destructor both call it.
 */
#include "reports/lib/CReport.h"

#include "reports/lib/ReportFile.h"
#include "reports/lib/ReportPrintService.h"

#include "platform/gdi/DeviceContext.h"
#include "reports/lib/ReportValueForms.h"

#include "platform/text/Cp1252.h"
#include "platform/xml/XmlParse.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string_view>

namespace {

// Templates are a few kilobytes; anything beyond this is not a template.
constexpr std::size_t kMaxTemplateBytes = 4u * 1024u * 1024u;

// These are the characters that may continue a name after '$'. Any other character ends the name,
// so "$a.b-c" names "a.b" and leaves "-c" as text.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Skips a UTF-8 byte order mark and any leading whitespace, then looks for "<?xml".
bool HasXmlDeclaration(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // For an empty or all-whitespace text this gives npos, so the answer is false.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start, 5) == "<?xml";
}

}  // namespace

CReport::CReport() = default;

CReport::~CReport()
{
    // Print pages are released first, and the remaining containers are then emptied in turn.
    RemoveAll();
}

void CReport::RemoveAll()
{
    RemoveAllPrintPages();
    m_templatePages.clear();
    m_variables.clear();
    m_rowCounts.clear();
    m_fonts.clear();
    m_pictureCache.Clear();
}

bool CReport::LoadFromFile(const std::string& path)
{
    // Cleared first so that GetLoadError is empty after a successful load; each failure below sets
    // it before returning false.
    m_loadError.clear();
    if (path.empty()) {
        m_loadError = "empty template path";
        return false;
    }
    std::string content;
    // The kMaxTemplateBytes cap is passed to the read, so a larger file fails here and is never
    // parsed.
    if (!ReadRegularFile(path, kMaxTemplateBytes, content)) {
        m_loadError = "cannot read the template file " + path;
        return false;
    }
    // Old templates without a declaration may be in Windows-1252.
    if (!HasXmlDeclaration(content) && !zb::IsValidUtf8(content)) {
        // Conversion needs both tests to hold. A declared file, or one that is already valid
        // UTF-8, is parsed as it stands.
        content = zb::Cp1252ToUtf8(content);
    }
    tinyxml2::XMLDocument document;
    if (zb::ParseXml(document, content) != tinyxml2::XML_SUCCESS) {
        // The message joins the parser's own text, or nothing when it gives none, with the line
        // number it reports.
        m_loadError = std::string("template is not well-formed XML: ") +
            (document.ErrorStr() != nullptr ? document.ErrorStr() : "") + " (line " +
            std::to_string(document.ErrorLineNum()) + ")";
        return false;
    }
    // The folder keeps everything up to and including the last '/', so "a/b/t.xml" gives "a/b/"
    // and a path with no '/' gives "". It is set before the report element is checked, so even
    // that failure changes it.
    const std::size_t slash = path.find_last_of('/');
    m_baseFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const tinyxml2::XMLElement* report = document.FirstChildElement("report");
    if (report == nullptr) {
        m_loadError = "template has no report element";
        return false;
    }
    // Every failure above returns before ReadXml runs, so the pages, fonts and variables of an
    // earlier load are left untouched.
    return ReadXml(report);
}

bool CReport::ReadXml(const tinyxml2::XMLElement* report)
{
    if (report == nullptr) {
        return false;
    }
    // RemoveAll also drops variables, row counts and print pages. Reading a template therefore
    // wipes variables set before it, so set them after loading.
    RemoveAll();
    m_droppedElements.clear();
    m_unloadedPictures.clear();
    // Pages are read in document order and before the fonts. A page whose ReadXml answers 0 is
    // discarded.
    for (const tinyxml2::XMLElement* node = report->FirstChildElement("page"); node != nullptr;
         node = node->NextSiblingElement("page")) {
        auto page = std::make_unique<CReportPage>();
        page->SetOwner(this);
        if (page->ReadXml(node) != 0) {
            m_templatePages.push_back(std::move(page));
        }
    }
    for (const tinyxml2::XMLElement* node = report->FirstChildElement("font"); node != nullptr;
         node = node->NextSiblingElement("font")) {
        auto font = std::make_unique<CReportFont>();
        if (font->ReadXml(node) != 0) {
            m_fonts.push_back(std::move(font));
        }
    }
    // The answer is true even when no page or font was kept.
    return true;
}

bool CReport::WriteXml(tinyxml2::XMLElement* report) const
{
    if (report == nullptr) {
        return false;
    }
    // Pages are written before fonts, the same order ReadXml reads them. New children are appended
    // after any the element already has.
    for (const auto& page : m_templatePages) {
        page->WriteXml(report->InsertNewChildElement("page"));
    }
    for (const auto& font : m_fonts) {
        font->WriteXml(report->InsertNewChildElement("font"));
    }
    return true;
}

void CReport::SetVariable(const std::string& name, const std::string& value)
{
    // An empty name is ignored. An empty value erases the variable, after which GetVariable
    // answers "" as for a name never set; the row count is not lowered.
    if (name.empty()) {
        return;
    }
    if (value.empty()) {
        m_variables.erase(name);
        return;
    }
    m_variables[name] = value;
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        return;
    }
    // For "orders.qty.3" the base is "orders.qty" and the row is 3, so that base's count rises to
    // 3 if it was lower and never falls. A name with no dot, or with its last dot first, only sets
    // the variable.
    const std::int32_t row = ParseReportInt(std::string_view(name).substr(dot + 1));
    if (row > 0) {
        const std::string base = name.substr(0, dot);
        if (GetRowCount(base) < row) {
            m_rowCounts[base] = row;
        }
    }
}

std::string CReport::GetVariable(const std::string& name) const
{
    const auto found = m_variables.find(name);
    return found != m_variables.end() ? found->second : std::string();
}

std::int32_t CReport::GetRowCount(const std::string& base) const
{
    const auto found = m_rowCounts.find(base);
    return found != m_rowCounts.end() ? found->second : 0;
}

std::string CReport::ExpandVariables(const std::string& text) const
{
    return Expand(text, false);
}

std::string CReport::ExpandTemplateText(const std::string& text) const
{
    return Expand(text, true);
}

// One left-to-right pass. '$' opens a name, and the first non-name character closes it; that
// character is kept as text. With x = "5" and y unset, "$x+$y" gives "5+". "$$x" gives "$x",
// because the second '$' closes an empty name and is kept as text.
std::string CReport::Expand(const std::string& text, bool unescapeTemplate) const
{
    std::string output;
    std::string literal;
    std::string pending;
    const auto flushLiteral = [&] {
        output += unescapeTemplate ? UnescapeReportText(std::move(literal)) : literal;
        literal.clear();
    };
    bool inName = false;
    for (const char c : text) {
        if (!inName) {
            if (c == '$') {
                inName = true;
                pending.clear();
            } else {
                literal += c;
            }
        } else if (IsNameCharacter(c)) {
            pending += c;
        } else {
            // Text is flushed before the value is appended, so template unescaping only ever
            // touches template text and never a value.
            flushLiteral();
            output += GetVariable(pending);
            literal += c;
            inName = false;
        }
    }
    flushLiteral();
    // A name that runs to the end of the text is still replaced, after the last text run.
    if (inName) {
        output += GetVariable(pending);
    }
    return output;
}

const CReportFont* CReport::FindFont(const std::string& fontName) const
{
    // The first font with exactly that name wins; a later font of the same name is never found.
    for (const auto& font : m_fonts) {
        if (font->GetFontName() == fontName) {
            return font.get();
        }
    }
    return nullptr;
}

bool CReport::SelectFont(const zb::DeviceContext* dc, const std::string& fontName, zb::LogFont& font,
                         std::int32_t escapement, double zoom) const
{
    const CReportFont* definition = FindFont(fontName);
    return definition != nullptr && definition->CreateGdiFont(dc, font, escapement, zoom) != 0;
}

// Pages are numbered 1 upward across the whole report, while index counts within each template
// page. Take a page of 300 elements with count 700: after 666 clones the total is 199800, and a
// 667th clone would reach 200100, over the limit. Building then stops at 666 pages and returns
// false, and m_printPagesComplete stays false so Print refuses.
bool CReport::BuildPrintPages()
{
    RemoveAllPrintPages();
    m_printPagesComplete = false;
    std::int32_t number = 0;
    std::size_t elements = 0;
    for (const auto& templatePage : m_templatePages) {
        const std::int32_t count = templatePage->GetPageCount();
        const std::size_t perPage = templatePage->CountElements();
        for (std::int32_t index = 0; index < count; ++index) {
            if (number >= kMaxPrintPages || elements + perPage > kMaxPrintElements) {
                return false;
            }
            elements += perPage;
            std::unique_ptr<CReportPage> page = templatePage->Clone();
            ++number;
            // The number never goes above kMaxPrintPages, so the 16-bit cast keeps it.
            page->SetNumber(static_cast<std::int16_t>(number));
            page->SetSortOrder(number);
            page->SetPageIndex(index);
            m_printPages.push_back(std::move(page));
        }
    }
    m_printPagesComplete = true;
    return true;
}

CReportPage* CReport::GetPrintPage(std::int32_t index) const
{
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return m_printPages[static_cast<std::size_t>(index)].get();
}

void CReport::RemovePrintPage(std::int32_t index)
{
    if (index < 0 || index >= GetPageCount()) {
        return;
    }
    // Later pages move down one index; the numbers BuildPrintPages gave them are not changed.
    m_printPages.erase(m_printPages.begin() + index);
}

void CReport::RemoveAllPrintPages()
{
    // An empty page list counts as complete; BuildPrintPages sets the flag to false again before
    // it rebuilds.
    m_printPagesComplete = true;
    for (auto& page : m_printPages) {
        page.reset();
    }
    m_printPages.clear();
}

void CReport::RenderPage(zb::DeviceContext* dc, std::int32_t index, bool setOrientation, double zoom,
                         bool withPageBrackets)
{
    CReportPage* page = GetPrintPage(index);
    // A null dc or an index outside the print pages draws nothing and opens no page.
    if (dc == nullptr || page == nullptr) {
        return;
    }
    if (setOrientation) {
        dc->SetPageOrientation(page->IsLandscape() ? zb::DMORIENT_LANDSCAPE : zb::DMORIENT_PORTRAIT);
    }
    if (withPageBrackets) {
        dc->StartPage();
    }
    // Set on every page before drawing: the page draws in tenths of a millimetre, and text leaves
    // its background unfilled.
    dc->SetMapMode(zb::MM_LOMETRIC);
    dc->SetBkMode(zb::TRANSPARENT);
    page->Draw(dc, zoom, 0, 0);
    if (withPageBrackets) {
        dc->EndPage();
    }
}

bool CReport::PrintPages(const std::string& documentName, zb::DeviceContext* dc, const ReportPrintRange* range)
{
    if (dc == nullptr || range == nullptr) {
        return false;
    }
    // StartDoc and EndDoc always enclose the job, even when the span holds no page.
    dc->StartDoc(documentName);
    const ReportPageSpan span = SelectPrintedPages(*range, GetPageCount());
    for (std::int32_t page = span.from; page <= span.to; ++page) {
        // The span counts pages from 1, while print page indexes count from 0.
        RenderPage(dc, page - 1, true, 1.0, true);
    }
    dc->EndDoc();
    return true;
}

bool CReport::Print(const std::string& documentName, bool showDialog, bool buildPages, ReportPrintService& service)
{
    // Without buildPages, the pages from the last build are printed as they stand.
    if (buildPages) {
        BuildPrintPages();
    }
    if (GetPageCount() == 0 || !m_printPagesComplete) {
        return false;
    }
    // The dialog appears when asked for or when the service knows no printer; a cancelled choice
    // ends with false.
    if ((showDialog || !service.HasPrinter()) && !service.ChoosePrinter()) {
        return false;
    }
    QPrinter& printer = service.Printer();
    if (!printer.isValid()) {
        return false;
    }
    printer.setDocName(QString::fromStdString(documentName));
    zb::DeviceContext dc(&printer);
    const ReportPrintRange allPages;  // page numbers are off: every page prints
    return PrintPages(documentName, &dc, &allPages);
}

QByteArray CReport::LoadResourceData(int number) const
{
    // With no resolver set, every number gives an empty array.
    return m_resourceResolver ? m_resourceResolver(number) : QByteArray();
}

void CReport::NoteDroppedElement(std::string description)
{
    m_droppedElements.push_back(std::move(description));
}

void CReport::NoteUnloadedPicture(std::string fileName)
{
    m_unloadedPictures.push_back(std::move(fileName));
}
