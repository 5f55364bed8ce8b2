#pragma once
// The text service of the running application: its texts, language and
// decimal separator, asked of the application object at each use, and the
// defaults of a text service while there is none.
#include "common/text/TextService.h"

zb::TextService ApplicationTexts();
