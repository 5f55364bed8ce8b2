#include "app/sizing/CoreCallLog.h"

#include "platform/com/ComPtr.h"
#include "platform/com/RpcProxy.h"

namespace zb {

std::string CallLimitNote(IZentrobalt_Core& core, HRESULT hr)
{
    if (hr != RPC_E_TIMEOUT)
        return {};
    ComPtr<IRpcCallLimit> limit;
    if (FAILED(core.QueryInterface(IID_IRpcCallLimit, limit.PutVoid())))
        return {};
    const std::string reached = limit->LimitReached();
    return reached.empty() ? std::string() : " (" + reached + ")";
}

void LogFailedCoreCall(TraceLogger& logger, const char* file, int line, const std::string& call, IZentrobalt_Core& core,
                       HRESULT hr)
{
    logger.Error("%s[%d] %s FAILED 0x%08X%s", file, line, call.c_str(), static_cast<unsigned>(hr),
                 CallLimitNote(core, hr).c_str());
}

}  // namespace zb
