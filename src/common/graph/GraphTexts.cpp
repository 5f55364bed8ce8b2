/*
 * Looks up database texts through a per-instance map keyed by id and language, filled on first
 * request.
 */
#include "common/graph/GraphTexts.h"

#include "common/devicedb/CDeviceDatabase.h"

const std::string& GraphTexts::Get(CDeviceDatabase* database, int32_t id, const std::string& language)
{
    // A different database, null included, empties the map so texts of the old one are never
    // returned.
    if (database != m_database) {
        Forget();
        m_database = database;
    }
    auto key = std::make_pair(id, language);
    if (const auto found = m_texts.find(key); found != m_texts.end())
        return found->second;
    std::string text = database ? database->GetString(id, language.c_str(), "en") : std::string();
    return m_texts.emplace(std::move(key), std::move(text)).first->second;
}

void GraphTexts::Forget()
{
    m_texts.clear();
    m_database = nullptr;
}
