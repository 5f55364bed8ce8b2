#pragma once
// The one way the data-entry controls report a unit table that cannot be opened.
#include "common/text/TextService.h"

#include <string_view>

// The message "Unable to open Table '%s'." for that table word, with the
// caption "<program name>: Error" and the error icon.
void ShowUnitTableError(const zb::TextService& texts, std::string_view tableWord);
