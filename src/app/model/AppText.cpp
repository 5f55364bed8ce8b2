/*
 * Both functions ask the application object when one exists and fall back otherwise.
 */
#include "app/model/AppText.h"

#include "framework/CWinAppEx.h"

std::string ProgramText(unsigned id)
{
    const CWinAppEx* app = CWinAppEx::Instance();
    return app ? app->GetString(id) : std::string();
}

std::string ProgramLanguage()
{
    const CWinAppEx* app = CWinAppEx::Instance();
    return app ? app->GetLanguage() : std::string("en");
}
