#pragma once
// The log line of a failed core call, alike for the start-up and the sizing
// run: the call, its HRESULT and the time limit that cut it, if one did; and
// why the core's creation failed.
#include "common/logging/TraceLogger.h"
#include "core/contract/IZentrobalt_Core.h"

#include <string>

namespace zb {

// The time limit that cut a failed call on the core object, for a log line:
// " (the server did no work for 30 s)", with the blank; empty when none did.
std::string CallLimitNote(IZentrobalt_Core& core, HRESULT hr);

// Why this thread's last creation of the core in its server failed, for a
// log line: the start limit that ran out and what was seen of the server, or
// the call time limit that cut the creation, as " (...)"; empty when unknown.
std::string CreationFailureNote();

// Logs "FILE[LINE] CALL FAILED 0xHRESULT" and the limit that cut the call.
void LogFailedCoreCall(TraceLogger& logger, const char* file, int line, const std::string& call, IZentrobalt_Core& core,
                       HRESULT hr);

}  // namespace zb
