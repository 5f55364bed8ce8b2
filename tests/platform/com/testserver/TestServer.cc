// A local server with one class behind ITestEcho, run the way COM runs one:
// registered class factory, message loop, and the end of the process with the
// release of its first object.
//
// Options: --exit-file PATH writes "exit <code>" there when main returns;
// --fail-start ends with code 3 before registering the class; --busy-release
// MS and --busy-exit MS keep the processor busy that long in the release of
// the first object or before main returns, as a slow machine would.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/com/ComRuntime.h"
#include "platform/com/LocalServer.h"
#include "platform/com/RpcStub.h"
#include "platform/com/testserver/TestEcho.h"

namespace {

// Set from --busy-release in main before the message loop starts, and read in TestEcho::Release.
std::chrono::milliseconds g_busyRelease{0};

// Spins on the clock instead of sleeping, so the process uses the processor for the whole
// duration. A zero or negative duration returns at once.
void KeepBusy(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
    }
}

class TestEcho final : public ITestEcho {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_ITestEcho) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ITestEcho*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        const uint32_t count = --m_references;
        // Only the release that reaches zero deletes the object. No member is used after delete
        // this; only the quit message follows.
        if (count == 0) {
            KeepBusy(g_busyRelease);
            delete this;
            PostQuitMessage(0);  // the server ends with its first object
        }
        return count;
    }

    HRESULT Echo(const std::vector<Variant>& in, std::vector<Variant>& out) override
    {
        out = in;
        return S_OK;
    }
    HRESULT Add(int32_t a, int32_t b, int32_t* sum) override
    {
        *sum = a + b;
        return S_OK;
    }
    HRESULT Sleep(int32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return S_OK;
    }
    HRESULT Work(int32_t milliseconds) override
    {
        KeepBusy(std::chrono::milliseconds(milliseconds));
        return S_OK;
    }
    HRESULT ProcessId(int32_t* pid) override
    {
        *pid = static_cast<int32_t>(::getpid());
        return S_OK;
    }

private:
    ~TestEcho() override = default;
    // Starts at one: the reference held by whoever called new.
    std::atomic<uint32_t> m_references{1};
};

class TestEchoFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override { return --m_references; }  // static: never deleted

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The count starts at 1. A successful QueryInterface raises it to 2, and the Release below
        // brings it back to 1, the reference the caller receives.
        auto* echo = new TestEcho;
        const HRESULT hr = echo->QueryInterface(iid, object);
        echo->Release();  // a refused interface deletes the object and ends the server
        return hr;
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    std::atomic<uint32_t> m_references{1};
};

class TestEchoStub final : public zb::RpcStub {
public:
    explicit TestEchoStub(ITestEcho* echo) : m_echo(echo) { }

    HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out) override
    {
        // Add, Sleep and Work check the argument count and VT_I4 types before calling, so a
        // malformed request gets E_INVALIDARG without reaching the object. Any number not listed
        // in TestEchoDispId gets DISP_E_MEMBERNOTFOUND.
        switch (dispid) {
        case DISPID_Echo: return m_echo->Echo(in, out);
        case DISPID_Add: {
            if (in.size() != 2 || in[0].Type() != VT_I4 || in[1].Type() != VT_I4)
                return E_INVALIDARG;
            int32_t sum = 0;
            const HRESULT hr = m_echo->Add(in[0].GetI4(), in[1].GetI4(), &sum);
            // The sum goes back as a single I4 value, written even when Add returned a failure
            // code.
            out = {Variant::I4(sum)};
            return hr;
        }
        case DISPID_Sleep:
        case DISPID_Work:
            if (in.size() != 1 || in[0].Type() != VT_I4)
                return E_INVALIDARG;
            // Sleep and Work share the argument check and differ only in the method called.
            return dispid == DISPID_Sleep ? m_echo->Sleep(in[0].GetI4()) : m_echo->Work(in[0].GetI4());
        case DISPID_ProcessId: {
            int32_t pid = 0;
            const HRESULT hr = m_echo->ProcessId(&pid);
            out = {Variant::I4(pid)};
            return hr;
        }
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ITestEcho* m_echo;
};

TestEchoFactory g_factory;

}  // namespace

int main(int argc, char** argv)
{
    std::string exitFile;
    std::chrono::milliseconds busyExit{0};
    // Options are read in order, and --fail-start returns code 3 as soon as the loop reaches it.
    // An option that needs a value is ignored when it is the last argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--fail-start")
            return 3;
        if (argument == "--exit-file" && i + 1 < argc)
            exitFile = argv[++i];
        if (argument == "--busy-release" && i + 1 < argc)
            g_busyRelease = std::chrono::milliseconds(std::stoi(argv[++i]));
        if (argument == "--busy-exit" && i + 1 < argc)
            busyExit = std::chrono::milliseconds(std::stoi(argv[++i]));
    }

    // The stub factory for ITestEcho is registered before the class object is offered, and the
    // class object is revoked only after the message loop has ended.
    CoInitialize();
    zb::RegisterStubFactory(IID_ITestEcho, [](IUnknown* object) {
        return std::make_unique<TestEchoStub>(static_cast<ITestEcho*>(object));
    });
    uint32_t cookie = 0;
    CoRegisterClassObject(CLSID_TestEcho, &g_factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    // The loop's result becomes both the process's exit code and the number in the exit file.
    const int code = zb::RunMessageLoop();
    CoRevokeClassObject(cookie);
    CoUninitialize();
    // The busy time comes after CoUninitialize and before the exit file, so the file is written
    // only at the very end of main.
    KeepBusy(busyExit);
    if (!exitFile.empty())
        std::ofstream(exitFile) << "exit " << code << "\n";
    return code;
}
