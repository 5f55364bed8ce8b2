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

// Logs "FILE[LINE] CoCreateInstance(IID_IZentrobalt_Core): 0xHRESULT" and why
// this thread's creation of the core failed: the start limit that ran out and
// what was seen of the server, or the call time limit that cut the creation.
void LogFailedCoreCreation(TraceLogger& logger, const char* file, int line, HRESULT hr);

// Logs "FILE[LINE] CALL FAILED 0xHRESULT" and the limit that cut the call.
void LogFailedCoreCall(TraceLogger& logger, const char* file, int line, const std::string& call, IZentrobalt_Core& core,
                       HRESULT hr);

}  // namespace zb
