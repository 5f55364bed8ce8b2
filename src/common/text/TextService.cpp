/*
 * Answers each question through the matching function of the Source, and falls back to no text,
 * "en" or '.' when that function was not given.
 */
#include "common/text/TextService.h"

#include "common/text/TextIds.h"

namespace zb {

std::string TextService::Text(unsigned id) const
{
    return m_source.text ? m_source.text(id) : std::string();
}

std::string TextService::Language() const
{
    return m_source.language ? m_source.language() : std::string("en");
}

char TextService::DecimalSeparator() const
{
    return m_source.decimalSeparator ? m_source.decimalSeparator() : '.';
}

// Without texts the caption is just ": ".
std::string TextService::Caption(unsigned kindId) const
{
    return Text(IDS_APP_NAME) + ": " + Text(kindId);
}

}  // namespace zb
