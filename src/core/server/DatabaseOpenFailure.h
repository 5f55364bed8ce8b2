#pragma once
// The text shown when the server cannot open the device database at start.
#include "platform/com/HResult.h"

#include <string>

namespace zb {

std::string DatabaseOpenFailureText(HRESULT failure);

}  // namespace zb
