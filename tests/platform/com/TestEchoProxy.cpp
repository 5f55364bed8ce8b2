/*
 * Client-side proxy for ITestEcho: each typed method becomes an Invoke call with a dispatch id and
 * a vector of Variant arguments. Methods that return an integer pass the reply through ReadInteger
 * before writing their out-parameter. RegisterTestEchoProxy installs a factory under IID_ITestEcho
 * that wraps a given channel in such a proxy.
 */
#include "platform/com/TestEchoProxy.h"

namespace zb::test {

namespace {

// A failed hr is returned as is and leaves *value untouched. A successful reply must hold exactly
// one VT_I4, or it becomes RPC_E_INVALID_DATAPACKET.
HRESULT ReadInteger(HRESULT hr, const std::vector<Variant>& out, int32_t* value)
{
    if (SUCCEEDED(hr) && (out.size() != 1 || out[0].Type() != VT_I4))
        return RPC_E_INVALID_DATAPACKET;
    if (SUCCEEDED(hr))
        *value = out[0].GetI4();
    return hr;
}

}  // namespace

TestEchoProxy::TestEchoProxy(std::unique_ptr<RpcChannel> channel) : InterfaceProxy(std::move(channel), IID_ITestEcho)
{ }

HRESULT TestEchoProxy::Echo(const std::vector<Variant>& in, std::vector<Variant>& out)
{
    return Invoke(DISPID_Echo, in, out);
}

HRESULT TestEchoProxy::Add(int32_t a, int32_t b, int32_t* sum)
{
    std::vector<Variant> out;
    return ReadInteger(Invoke(DISPID_Add, {Variant::I4(a), Variant::I4(b)}, out), out, sum);
}

HRESULT TestEchoProxy::Sleep(int32_t milliseconds)
{
    std::vector<Variant> out;
    return Invoke(DISPID_Sleep, {Variant::I4(milliseconds)}, out);
}

HRESULT TestEchoProxy::Work(int32_t milliseconds)
{
    std::vector<Variant> out;
    return Invoke(DISPID_Work, {Variant::I4(milliseconds)}, out);
}

HRESULT TestEchoProxy::ProcessId(int32_t* pid)
{
    std::vector<Variant> out;
    return ReadInteger(Invoke(DISPID_ProcessId, {}, out), out, pid);
}

HRESULT TestEchoProxy::CallRaw(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out)
{
    return Invoke(dispid, in, out);
}

void RegisterTestEchoProxy()
{
    RegisterProxyFactory(IID_ITestEcho, [](std::unique_ptr<RpcChannel> channel) -> void* {
        // The static_cast selects the ITestEcho subobject before conversion to void*, so the
        // factory's caller receives an ITestEcho pointer.
        return static_cast<ITestEcho*>(new TestEchoProxy(std::move(channel)));
    });
}

}  // namespace zb::test
