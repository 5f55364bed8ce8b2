/*
 * Picks one line of the main-frame template text by its position, and returns the fallback when
 * the text has too few lines or that line is empty.
 */
#include "app/ui/DocTemplateText.h"

#include "common/text/TextIds.h"

#include <sstream>

std::string DocTemplateText(const zb::TextService& texts, DocTemplatePart part, const std::string& fallback)
{
    std::istringstream lines(texts.Text(IDR_MAINFRAME));
    std::string line;
    for (int index = 0; std::getline(lines, line); ++index)
        if (index == static_cast<int>(part))
            return line.empty() ? fallback : line;
    return fallback;
}
