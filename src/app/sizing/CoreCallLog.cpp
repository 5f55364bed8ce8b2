/*
 * Builds the text of the log lines for failed core calls. Each logger call writes the file, the
 * line and the HRESULT in hexadecimal, then appends a note through Note, which wraps a reason in "
 * (…)" or adds nothing. For a failed call the note comes from the proxy's IRpcCallLimit; for a
 * failed creation it comes from LocalServerFailureReason.
 */
#include "app/sizing/CoreCallLog.h"

#include "platform/com/ComPtr.h"
#include "platform/com/LocalServerActivation.h"
#include "platform/com/RpcProxy.h"

namespace zb {

namespace {

// A reason as a log line appends it: " (reason)", or nothing.
std::string Note(const std::string& reason)
{
    return reason.empty() ? std::string() : " (" + reason + ")";
}

}  // namespace

std::string CallLimitNote(IZentrobalt_Core& core, HRESULT hr)
{
    // Only a timed-out call is asked for its limit; every other HRESULT gets no note.
    if (hr != RPC_E_TIMEOUT)
        return {};
    ComPtr<IRpcCallLimit> limit;
    // A core object without IRpcCallLimit gives no note either.
    if (FAILED(core.QueryInterface(IID_IRpcCallLimit, limit.PutVoid())))
        return {};
    return Note(limit->LimitReached());
}

void LogFailedCoreCreation(TraceLogger& logger, const char* file, int line, HRESULT hr)
{
    logger.Error("%s[%d] CoCreateInstance(IID_IZentrobalt_Core): 0x%08x%s", file, line, static_cast<unsigned>(hr),
                 Note(LocalServerFailureReason()).c_str());
}

void LogFailedCoreCall(TraceLogger& logger, const char* file, int line, const std::string& call, IZentrobalt_Core& core,
                       HRESULT hr)
{
    logger.Error("%s[%d] %s FAILED 0x%08X%s", file, line, call.c_str(), static_cast<unsigned>(hr),
                 CallLimitNote(core, hr).c_str());
}

}  // namespace zb
