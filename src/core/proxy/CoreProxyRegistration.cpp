/*
 * Registers only the client half: a factory that wraps an RPC channel in a new IZentrobalt_Core
 * proxy.
 */
#include "core/proxy/CoreProxyRegistration.h"

#include "core/proxy/ZentrobaltCoreProxy.h"

namespace zb {

void RegisterCoreProxy()
{
    RegisterProxyFactory(IID_IZentrobalt_Core, [](std::unique_ptr<RpcChannel> channel) -> void* {
        return static_cast<IZentrobalt_Core*>(new ZentrobaltCoreProxy(std::move(channel)));
    });
}

}  // namespace zb
