/*
 * Keeps one table of proxy factories keyed by interface id in a function-local static, built on
 * its first use, and forwards registration and lookup to it.
 */
#include "platform/com/RpcProxy.h"

#include "platform/com/InterfaceFactoryRegistry.h"

namespace zb {

namespace {

InterfaceFactoryRegistry<ProxyFactory>& ProxyFactories()
{
    static InterfaceFactoryRegistry<ProxyFactory> registry;
    return registry;
}

}  // namespace

void RegisterProxyFactory(const IID& iid, ProxyFactory factory)
{
    ProxyFactories().Register(iid, std::move(factory));
}

ProxyFactory FindProxyFactory(const IID& iid)
{
    return ProxyFactories().Find(iid);
}

}  // namespace zb
