#pragma once
// The client proxy of ITestEcho for the local-server tests.
#include "platform/com/RpcProxy.h"
#include "platform/com/testserver/TestEcho.h"

namespace zb::test {

class TestEchoProxy final : public InterfaceProxy<ITestEcho> {
public:
    explicit TestEchoProxy(std::unique_ptr<RpcChannel> channel);

    HRESULT Echo(const std::vector<Variant>& in, std::vector<Variant>& out) override;
    HRESULT Add(int32_t a, int32_t b, int32_t* sum) override;
    HRESULT Sleep(int32_t milliseconds) override;
    HRESULT Work(int32_t milliseconds) override;
    HRESULT ProcessId(int32_t* pid) override;

    // Calls a method by number, for DISPIDs the interface does not have.
    HRESULT CallRaw(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out);
};

void RegisterTestEchoProxy();

}  // namespace zb::test
