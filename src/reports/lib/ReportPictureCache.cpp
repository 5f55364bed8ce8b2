/*
 * Keeps one report's decoded pictures in a map keyed by source text; Find points into it, and Add
 * replaces any earlier entry.
 */
#include "reports/lib/ReportPictureCache.h"

const ReportPictureCache::Picture* ReportPictureCache::Find(const std::string& source) const
{
    const auto found = m_pictures.find(source);
    return found == m_pictures.end() ? nullptr : &found->second;
}

void ReportPictureCache::Add(const std::string& source, Picture picture)
{
    m_pictures.insert_or_assign(source, std::move(picture));
}
