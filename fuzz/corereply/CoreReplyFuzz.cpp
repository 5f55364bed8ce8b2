// Feeds arbitrary bytes as the stream of replies of a core server to the
// core's proxy (the main program's side of the core), which makes the calls
// of a sizing as the main program does: inputs, the run (one batch with the
// held inputs, whose reply brings the first block of results), the variables
// of every result (the later blocks asked for ahead), one read outside the
// blocks, the small methods and the IDispatch half. The replies are written
// into a socket pair before the calls; the server's end is shut once the
// inputs are held, so a stream that ends early reads as a server that has gone.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/contract/IZentrobalt_Core.h"
#include "core/contract/ResultBlock.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/RpcClientConnection.h"
#include "platform/com/RpcProxy.h"
#include "platform/files/UniqueFd.h"

namespace {

// A socket pair holds this much without a reader.
constexpr size_t kMaxInput = 100'000;
// Results read of a run, whatever count the replies claim.
constexpr int32_t kMaxResults = 40;

bool WriteAll(int descriptor, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The proxy holds these while the server is there: they travel with the run.
void HoldInputs(IZentrobalt_Core& core)
{
    Variant value;
    core.ClearResults(value);
    value = Variant::R8(1000.0);
    core.SetInputVariable("Qmax", value);
}

void SizeAsTheProgramDoes(IZentrobalt_Core& core)
{
    Variant value;
    const HRESULT run = core.CalculateRaw(value);
    const int32_t count = SUCCEEDED(run) ? std::min<int32_t>(run, kMaxResults) : 0;
    for (int32_t index = 0; index < count; ++index) {
        for (const std::string_view name : zb::kResultBlockNames) {
            value = Variant();
            core.GetResultVariable(index, std::string(name), value);
        }
    }
    value = Variant();
    core.GetResultVariable(0, "ErrorAtMaxFlow", value);
    for (auto call : {&IZentrobalt_Core::ConvertToCustom, &IZentrobalt_Core::RoundResults,
                      &IZentrobalt_Core::GetActiveCalculationsCount, &IZentrobalt_Core::GetDatabaseStatus,
                      &IZentrobalt_Core::UpdateDatabase}) {
        value = Variant();
        (core.*call)(value);
    }
    value = Variant();
    core.TransformResults(0, value);
}

void AskForTypeInformation(IZentrobalt_Core& core)
{
    zb::ComPtr<IDispatch> dispatch;
    const HRESULT hr = core.QueryInterface(IID_IDispatch, dispatch.PutVoid());
    if (FAILED(hr) || !dispatch)
        std::abort();  // the proxy answers IDispatch itself
    uint32_t count = 0;
    dispatch->GetTypeInfoCount(&count);
    for (const uint32_t index : {0u, 1u}) {
        zb::ComPtr<ITypeInfo> info;
        dispatch->GetTypeInfo(index, 0, info.Put());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (zb::RegisterCoreProxy(), true);
    (void)registered;
    if (size > kMaxInput)
        return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        std::abort();
    zb::UniqueFd client(ends[0]);
    const zb::UniqueFd server(ends[1]);
    if (!WriteAll(server.Get(), data, size))
        std::abort();

    auto channel = std::make_unique<zb::RpcChannel>(zb::RpcClientConnection::Attach(std::move(client)), 1);
    auto* core = static_cast<IZentrobalt_Core*>(zb::FindProxyFactory(IID_IZentrobalt_Core)(std::move(channel)));
    if (!core)
        std::abort();
    HoldInputs(*core);
    if (::shutdown(server.Get(), SHUT_WR) != 0)
        std::abort();
    SizeAsTheProgramDoes(*core);
    AskForTypeInformation(*core);
    core->Release();
    return 0;
}
