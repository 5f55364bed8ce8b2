#pragma once
// Creation of an object from a registered in-process server library.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

namespace zb {

// Signature of the DllGetClassObject export of an in-process server.
using DllGetClassObjectFunction = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);

// REGDB_E_CLASSNOTREG when the class has no InprocServer32 key.
HRESULT CreateInprocInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

}  // namespace zb
