#pragma once
// Creation of an object in a local server program (client side).
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace zb {

// REGDB_E_CLASSNOTREG when the class has no LocalServer32 key.
HRESULT CreateLocalServerInstance(const CLSID& clsid, const IID& iid, void** object);

}  // namespace zb
