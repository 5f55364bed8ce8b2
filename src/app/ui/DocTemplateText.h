#pragma once
// The parts of the document-template text (IDR_MAINFRAME): one line each, in
// the order the class library reads them.
#include "common/text/TextService.h"

#include <string>

enum class DocTemplatePart {
    WindowTitle = 0,
    DocumentName = 1,
    NewFileName = 2,
    FilterName = 3,
    FilterExtension = 4,
};

// The part in the service's language; the fallback when the table has none.
std::string DocTemplateText(const zb::TextService& texts, DocTemplatePart part, const std::string& fallback);
