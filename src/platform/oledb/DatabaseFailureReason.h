#pragma once
// Why a database could not be opened or read, in words for a log: the
// failure codes of the data source, its commands and rowsets.
#include <string>

#include "platform/com/HResult.h"

namespace zb {

std::string DatabaseFailureReason(HRESULT failure);

}  // namespace zb
