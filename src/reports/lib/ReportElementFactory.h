#pragma once
// Makes the element of a template node: line, rectangle, text, picture,
// htmltext, table or column, by its tag in lower case.
#include "reports/lib/CReportItem.h"

#include <memory>

// Null for a null node, a tag of no element kind, or an element that fails to
// read (a tag in other letter case fails). The element's parent page is page.
std::unique_ptr<CReportItem> CreateReportElement(const tinyxml2::XMLElement* node, CReportPage* page);
