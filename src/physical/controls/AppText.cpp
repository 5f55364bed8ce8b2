/*
 * Passes the controls' requests for texts, language and decimal separator to CWinAppEx, and builds
 * the error box for a unit table that cannot be opened.
 */
#include "physical/controls/AppText.h"

#include "framework/CWinAppEx.h"
#include "platform/ui/MessageBoxService.h"

#include <QString>

namespace {

constexpr unsigned IDS_ERROR = 2;
constexpr unsigned IDS_ERROR_OPEN_DB_TABLE = 8;
constexpr unsigned IDS_APP_NAME = 9;

}  // namespace

std::string AppString(unsigned id)
{
    return CWinAppEx::GetAppString(id, {});
}

QString AppQString(unsigned id)
{
    return QString::fromStdString(AppString(id));
}

std::string AppLanguage()
{
    return CWinAppEx::GetAppLanguage();
}

char AppDecimalSeparator()
{
    const CWinAppEx* app = CWinAppEx::Instance();
    // With no application instance there is no language, so '.' is used.
    return app ? app->DecimalSeparator() : '.';
}

void ShowUnitTableError(std::string_view tableWord)
{
    std::string text = AppString(IDS_ERROR_OPEN_DB_TABLE);
    // Only the first "%s" is replaced; a text without one is shown without the table word.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, tableWord);
    const std::string caption = AppString(IDS_APP_NAME) + ": " + AppString(IDS_ERROR);
    zb::CurrentMessageBoxService().Show(text, caption, MB_OK | MB_ICONERROR);
}
