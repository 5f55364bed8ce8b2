/*
 * Builds a TextService whose three callbacks look up the application object on every call, so the
 * service works before an application exists and falls back to empty texts, "en" and '.'.
 */
#include "framework/ApplicationTexts.h"

#include "framework/CWinAppEx.h"

zb::TextService ApplicationTexts()
{
    zb::TextService::Source source;
    source.text = [](unsigned id) {
        const CWinAppEx* app = CWinAppEx::Instance();
        return app ? app->GetString(id) : std::string();
    };
    source.language = [] {
        const CWinAppEx* app = CWinAppEx::Instance();
        return app ? app->GetLanguage() : std::string("en");
    };
    source.decimalSeparator = [] {
        const CWinAppEx* app = CWinAppEx::Instance();
        return app ? app->DecimalSeparator() : '.';
    };
    return zb::TextService(std::move(source));
}
