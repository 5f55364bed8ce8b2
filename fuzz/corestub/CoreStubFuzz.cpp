// Feeds arbitrary bytes as a stream of call frames (the main outside input of
// the core) through the stub into a core object whose device database is the
// sample database beside this program, with every calculation module
// registered in the scratch registry. Each input starts from cleared inputs
// and results, so a finding replays on its own.
//
// UpdateDatabase is answered without running: it reloads the whole database
// and would only slow the search; the database is loaded once at start.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "../support/ModuleRegistration.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "core/contract/IZentrobalt_Core.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "core/server/ZentrobaltCoreStub.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/RpcMessage.h"
#include "platform/paths/ProgramPaths.h"

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_corestub: %s\n", what.c_str());
    std::abort();
}

class LoadedCore {
public:
    LoadedCore()
    {
        zb::fuzz::RegisterModules(zb::ProgramDirectory());
        CoInitialize();
        if (FAILED(g_deviceDatabase.Connect()))
            Fail("the sample database beside the program does not open");
        if (FAILED(CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core,
                                                                            m_core.PutVoid())))
            Fail("no core object");
        Variant unused;
        if (m_core->UpdateDatabase(unused) != S_OK)
            Fail("the sample database does not load");
    }

    IZentrobalt_Core& Core() { return *m_core; }

private:
    zb::ComPtr<IZentrobalt_Core> m_core;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static LoadedCore loaded;
    IZentrobalt_Core& core = loaded.Core();
    zb::ZentrobaltCoreStub stub(&core);
    Variant unused;
    core.ClearResults(unused);

    std::span<const uint8_t> stream(data, size);
    std::vector<Variant> out;
    while (stream.size() >= zb::kRpcFrameHeaderSize) {
        const auto length = zb::DecodeRpcFrameHeader(stream.first<zb::kRpcFrameHeaderSize>());
        stream = stream.subspan(zb::kRpcFrameHeaderSize);
        if (!length || *length > stream.size())
            break;
        zb::RpcMessage message;
        const bool decoded = zb::DecodeRpcPayload(stream.first(*length), message);
        stream = stream.subspan(*length);
        if (!decoded)
            break;
        if (message.kind != zb::RpcMessageKind::Call || message.dispid == DISPID_UpdateDatabase)
            continue;
        out.clear();
        stub.Invoke(message.dispid, message.values, out);
    }
    return 0;
}
