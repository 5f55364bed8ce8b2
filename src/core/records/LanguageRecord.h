#pragma once
// One row of ZBT_LANGUAGES.
#include <string>

struct LanguageRecord {
    std::string LanguageId;  // two-letter code, lower case
    std::string LanguageName;
};
