/*
 * Fills the table word into the open-table error text and shows it with an OK button and the error
 * icon.
 */
#include "physical/controls/UnitTableError.h"

#include "common/text/TextIds.h"
#include "platform/text/Placeholder.h"
#include "platform/ui/MessageBoxService.h"

void ShowUnitTableError(const zb::TextService& texts, std::string_view tableWord)
{
    const std::string text = zb::FillPlaceholder(texts.Text(IDS_ERROR_OPEN_DB_TABLE), tableWord);
    zb::CurrentMessageBoxService().Show(text, texts.Caption(IDS_ERROR), MB_OK | MB_ICONERROR);
}
