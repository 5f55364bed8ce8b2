/*
 * Keeps at most one text per language in a vector. Set first removes every entry of that language
 * and then appends the new one, so Find, which scans from the front, meets no more than one match.
 */
#include "framework/CTranslatorTextArray.h"

#include <algorithm>

void CTranslatorTextArray::Set(std::string_view language, std::string_view text)
{
    std::erase_if(m_texts, [&](const CTranslatorText& entry) { return entry.language == language; });
    m_texts.push_back({std::string(language), std::string(text)});
}

const CTranslatorText* CTranslatorTextArray::Find(std::string_view language) const
{
    const auto found = std::find_if(m_texts.begin(), m_texts.end(),
                                    [&](const CTranslatorText& entry) { return entry.language == language; });
    return found == m_texts.end() ? nullptr : &*found;
}
