/*
 * Builds the report language from the running application's texts, language code and decimal
 * separator, keeping the struct's defaults when no application exists.
 */
#include "app/reports/ReportLanguage.h"

#include "framework/CWinAppEx.h"

ReportLanguage ReportLanguage::OfApplication()
{
    ReportLanguage language;
    const CWinAppEx* app = CWinAppEx::Instance();
    if (!app)
        return language;
    language.text = [app](unsigned id) { return app->GetString(id); };
    language.code = app->GetLanguage();
    language.decimalSeparator = app->DecimalSeparator();
    return language;
}
