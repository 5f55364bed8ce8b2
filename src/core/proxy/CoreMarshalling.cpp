/*
 * Registers two factories under IZentrobalt_Core's interface identifier: one wraps an RPC channel
 * in a new proxy, the other wraps a core object in a stub.
 */
#include "core/proxy/CoreMarshalling.h"

#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/proxy/ZentrobaltCoreStub.h"

namespace zb {

void RegisterCoreProxy()
{
    RegisterProxyFactory(IID_IZentrobalt_Core, [](std::unique_ptr<RpcChannel> channel) -> void* {
        // The proxy is cast to IZentrobalt_Core before it becomes void*, so the caller gets that
        // base's address.
        return static_cast<IZentrobalt_Core*>(new ZentrobaltCoreProxy(std::move(channel)));
    });
}

void RegisterCoreStub()
{
    RegisterStubFactory(IID_IZentrobalt_Core, [](IUnknown* object) -> std::unique_ptr<RpcStub> {
        return std::make_unique<ZentrobaltCoreStub>(static_cast<IZentrobalt_Core*>(object));
    });
}

}  // namespace zb
