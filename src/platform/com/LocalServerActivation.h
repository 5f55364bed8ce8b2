#pragma once
// Creation of an object in a local server program (client side).
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace zb {

// REGDB_E_CLASSNOTREG when the class has no LocalServer32 key.
HRESULT CreateLocalServerInstance(const CLSID& clsid, const IID& iid, void** object);

// Starts the server of the class without waiting for it, so that it starts
// while this program does other work; the next creation of the class waits
// for it and uses it (an unused one ends with this program). The answers of
// the creation are the same as without it.
void PrestartLocalServer(const CLSID& clsid);

// Kills every server program this process has started and still holds, for a
// program that must end at once without its clean-up (held where it cannot
// release them): none is left running. Callable from any thread.
void KillLocalServers();

}  // namespace zb
