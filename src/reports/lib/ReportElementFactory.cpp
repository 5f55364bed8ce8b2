/*
 * Maps a template node's tag to a new element of that kind, gives it its parent page and lets it
 * read the node; a null node, an unknown tag or a failed read yields null.
 */
#include "reports/lib/ReportElementFactory.h"

#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportLine.h"
#include "reports/lib/CReportPicture.h"
#include "reports/lib/CReportRectangle.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/CReportText.h"
#include "reports/lib/ReportValueForms.h"

#include <tinyxml2.h>

namespace {

std::unique_ptr<CReportItem> MakeElement(const std::string& tag)
{
    if (tag == "LINE") {
        return std::make_unique<CReportLine>();
    }
    if (tag == "RECTANGLE") {
        return std::make_unique<CReportRectangle>();
    }
    if (tag == "TEXT") {
        return std::make_unique<CReportText>();
    }
    if (tag == "PICTURE") {
        return std::make_unique<CReportPicture>();
    }
    if (tag == "HTMLTEXT") {
        return std::make_unique<CReportHtmlText>();
    }
    if (tag == "TABLE") {
        return std::make_unique<CReportTable>();
    }
    if (tag == "COLUMN") {
        return std::make_unique<CReportColumn>();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CReportItem> CreateReportElement(const tinyxml2::XMLElement* node, CReportPage* page)
{
    if (node == nullptr) {
        return nullptr;
    }
    // The tag is upper-cased before matching, so any letter case names a kind.
    std::unique_ptr<CReportItem> element = MakeElement(AsciiToUpper(node->Name()));
    if (element == nullptr) {
        return nullptr;
    }
    // The page is set before ReadXml; an element whose ReadXml returns 0 is dropped.
    element->SetParentPage(page);
    if (element->ReadXml(node) == 0) {
        return nullptr;
    }
    return element;
}
