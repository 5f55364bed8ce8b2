/*
 * Holds the fixed language table and three lookups over it. FindLanguage matches a code or an
 * English name, DecimalSeparatorForLanguage reads the matched row's separator, and
 * LanguageNameFromLocaleName maps the ISO prefix of a locale name to an English name. English is
 * the last row, so it is searched last and also serves as the fallback row.
 */
#include "framework/LanguageTable.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/Trim.h"

#include <array>

namespace zb {
namespace {

constexpr std::array<LanguageInfo, 22> kLanguages = {{
    {"cn", "chinese", '.', "zh"},    {"cz", "czech", ',', "cs"},     {"dk", "danish", ',', "da"},
    {"nl", "dutch", ',', "nl"},      {"fi", "finnish", ',', "fi"},   {"fr", "french", ',', "fr"},
    {"de", "german", ',', "de"},     {"gr", "greek", ',', "el"},     {"hu", "hungarian", ',', "hu"},
    {"is", "icelandic", ',', "is"},  {"it", "italian", ',', "it"},   {"jp", "japanese", '.', "ja"},
    {"kr", "korean", '.', "ko"},     {"no", "norwegian", ',', "nb"}, {"pl", "polish", ',', "pl"},
    {"pt", "portuguese", ',', "pt"}, {"ru", "russian", ',', "ru"},   {"sk", "slovak", ',', "sk"},
    {"es", "spanish", ',', "es"},    {"se", "swedish", ',', "sv"},   {"tr", "turkish", ',', "tr"},
    {"en", "english", '.', "en"},
}};

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

}  // namespace

std::span<const LanguageInfo> LanguageTable()
{
    return kLanguages;
}

const LanguageInfo& FindLanguage(std::string_view codeOrName)
{
    // Example: " DE\n" is trimmed to "DE", lower-cased to "de" and returns the german row with
    // ','.
    const std::string input = AsciiToLower(Trim(codeOrName, kWhiteSpace));
    for (const LanguageInfo& row : kLanguages) {
        if (input == row.code || input == row.englishName)
            return row;
    }
    return kLanguages.back();
}

char DecimalSeparatorForLanguage(std::string_view codeOrName)
{
    return FindLanguage(codeOrName).decimalSeparator;
}

std::string LanguageNameFromLocaleName(std::string_view localeName)
{
    // Takes the part before the first '_', '-', '.' or '@'. For example, "sv_SE.UTF-8" gives "sv",
    // which matches the swedish row. When there is no separator, npos keeps the whole name.
    const std::string iso = AsciiToLower(localeName.substr(0, localeName.find_first_of("_-.@")));
    // The table's Norwegian row has the ISO code "nb", so "nn" and "no" are caught before the
    // loop.
    if (iso == "nn" || iso == "no")
        return "norwegian";  // both written forms of Norwegian
    for (const LanguageInfo& row : kLanguages) {
        if (iso == row.isoCode)
            return row.englishName;
    }
    return "english";
}

}  // namespace zb
