/*
 * Keeps one table of stub factories keyed by interface id in a function-local static, built on its
 * first use, and forwards registration and lookup to it.
 */
#include "platform/com/RpcStub.h"

#include "platform/com/InterfaceFactoryRegistry.h"

namespace zb {

namespace {

InterfaceFactoryRegistry<StubFactory>& StubFactories()
{
    static InterfaceFactoryRegistry<StubFactory> registry;
    return registry;
}

}  // namespace

void RegisterStubFactory(const IID& iid, StubFactory factory)
{
    StubFactories().Register(iid, std::move(factory));
}

StubFactory FindStubFactory(const IID& iid)
{
    return StubFactories().Find(iid);
}

}  // namespace zb
