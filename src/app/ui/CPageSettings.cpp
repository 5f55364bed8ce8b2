#include "app/ui/CPageSettings.h"

#include "framework/CWinAppEx.h"

namespace {
constexpr int kDialogId = 141;
}

CPageSettings::CPageSettings(QWidget* parent)
    : CPage(kDialogId, parent)
{
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    InstallKeyHandling();
}
