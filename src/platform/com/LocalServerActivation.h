#pragma once
// Creation of an object in a local server program (client side).
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <string>

namespace zb {

// REGDB_E_CLASSNOTREG when the class has no LocalServer32 key.
HRESULT CreateLocalServerInstance(const CLSID& clsid, const IID& iid, void** object);

// Why this thread's last creation in a local server failed, in words for a
// log: the start limit that ran out and what was seen of the server, or the
// call time limit that cut the creation; empty when no such reason is known.
std::string LocalServerFailureReason();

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
