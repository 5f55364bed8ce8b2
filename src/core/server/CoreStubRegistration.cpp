/*
 * Registers a factory that wraps each object asked for through IID_IZentrobalt_Core in a new
 * ZentrobaltCoreStub.
 */
#include "core/server/CoreStubRegistration.h"

#include "core/server/ZentrobaltCoreStub.h"

namespace zb {

void RegisterCoreStub()
{
    RegisterStubFactory(IID_IZentrobalt_Core, [](IUnknown* object) -> std::unique_ptr<RpcStub> {
        return std::make_unique<ZentrobaltCoreStub>(static_cast<IZentrobalt_Core*>(object));
    });
}

}  // namespace zb
