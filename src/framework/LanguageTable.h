#pragma once
// The user-interface languages the program knows: the code (country-style:
// "cz", "dk", "se" ...), the English name, and the decimal separator that
// numbers shown to and typed by the user carry in that language. Number
// formatting applies the separator explicitly; the process-wide C locale is
// never switched.
#include <span>
#include <string>
#include <string_view>

namespace zb {

struct LanguageInfo {
    const char* code;
    const char* englishName;
    char decimalSeparator;
    const char* isoCode;  // ISO 639-1 code of the same language
};

// The table in search order; its last row is English.
std::span<const LanguageInfo> LanguageTable();

// The first row whose code or English name equals the input, trimmed of
// white space and lower-cased; English for anything else.
const LanguageInfo& FindLanguage(std::string_view codeOrName);

// FindLanguage(codeOrName).decimalSeparator: for code without the
// application object (tests, libraries).
char DecimalSeparatorForLanguage(std::string_view codeOrName);

// The English name of the language of a locale name such as "sv_SE.UTF-8"
// or "de" (what the platform reports for the user), "english" when unknown.
std::string LanguageNameFromLocaleName(std::string_view localeName);

}  // namespace zb
