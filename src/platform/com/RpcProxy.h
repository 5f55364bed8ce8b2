#pragma once
// Client side of the local-server transport: a proxy implements an interface
// by sending each method through an RpcChannel. One proxy factory is
// registered per interface before CoCreateInstance asks a local server for it:
//
//     class CoreProxy final : public zb::InterfaceProxy<IZentrobalt_Core> {
//     public:
//         explicit CoreProxy(std::unique_ptr<zb::RpcChannel> channel)
//             : InterfaceProxy(std::move(channel), IID_IZentrobalt_Core) {}
//         HRESULT UpdateDatabase(Variant& var) override
//         {
//             std::vector<Variant> out;
//             const HRESULT hr = Invoke(DISPID_UpdateDatabase, {var}, out);
//             if (out.size() == 1) var = std::move(out[0]);
//             return hr;
//         }
//         ...
//     };
//     zb::RegisterProxyFactory(IID_IZentrobalt_Core, [](std::unique_ptr<zb::RpcChannel> channel) {
//         return static_cast<void*>(static_cast<IZentrobalt_Core*>(new CoreProxy(std::move(channel))));
//     });
//
// A factory answers the interface pointer with one reference (or null). The
// proxy answers QueryInterface for IUnknown, its own interface and
// IRpcCallLimit; its final Release drops the channel, which releases the
// remote object.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/RpcChannel.h"
#include "platform/com/Unknown.h"

namespace zb {

// Answered by the proxy of a remote object, for the log of a failed call.
class IRpcCallLimit : public IUnknown {
public:
    // Which time limit of a call ended the server's connection, in words;
    // empty when none did.
    virtual std::string LimitReached() = 0;
};

inline constexpr IID IID_IRpcCallLimit = MakeGuid("{FB497485-21CC-4219-B1FA-0964951D6342}");

using ProxyFactory = std::function<void*(std::unique_ptr<RpcChannel> channel)>;

// Replaces an earlier factory for the same interface.
void RegisterProxyFactory(const IID& iid, ProxyFactory factory);
// The factory for the interface, or an empty function.
ProxyFactory FindProxyFactory(const IID& iid);

template <class Interface> class InterfaceProxy : public Interface, public IRpcCallLimit {
public:
    InterfaceProxy(std::unique_ptr<RpcChannel> channel, const IID& iid) : m_channel(std::move(channel)), m_iid(iid) { }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IRpcCallLimit) {
            *object = static_cast<IRpcCallLimit*>(this);
        } else if (iid == IID_IUnknown || iid == m_iid) {
            *object = static_cast<Interface*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        const uint32_t count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

    std::string LimitReached() override { return m_channel->CallLimitReached(); }

    RpcChannel& Channel() { return *m_channel; }

protected:
    ~InterfaceProxy() override = default;

    HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out)
    {
        return m_channel->Invoke(dispid, in, out);
    }

private:
    std::unique_ptr<RpcChannel> m_channel;
    IID m_iid;
    std::atomic<uint32_t> m_references{1};
};

}  // namespace zb
