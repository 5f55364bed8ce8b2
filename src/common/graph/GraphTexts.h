#pragma once
// The device database's texts that graphs put in their captions and labels,
// remembered per id and language: every graph of a sizing run asks for the
// same few texts, and each lookup is a query. The owner forgets them when the
// database is loaded again.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CDeviceDatabase;

class GraphTexts {
public:
    // CDeviceDatabase::GetString with "en" as the fallback language; empty without a database.
    const std::string& Get(CDeviceDatabase* database, int32_t id, const std::string& language);
    void Forget();

private:
    CDeviceDatabase* m_database = nullptr;
    std::map<std::pair<int32_t, std::string>, std::string> m_texts;
};
