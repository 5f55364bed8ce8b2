#include "physical/controls/UnitTableError.h"

#include "common/text/TextIds.h"
#include "platform/ui/MessageBoxService.h"

void ShowUnitTableError(const zb::TextService& texts, std::string_view tableWord)
{
    std::string text = texts.Text(IDS_ERROR_OPEN_DB_TABLE);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, tableWord);
    zb::CurrentMessageBoxService().Show(text, texts.Caption(IDS_ERROR), MB_OK | MB_ICONERROR);
}
