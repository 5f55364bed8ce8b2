#pragma once
// The message loop of a local server program: the client's requests (create
// an object of a registered class, call a method through the interface's stub,
// release an object) are served one at a time on the thread that runs the
// loop. The loop ends when PostQuitMessage is called (the quit code is its
// answer) or when the client connection ends: end of file, an error, or a
// malformed message (answer 0). On its way out it releases every object still
// held for the client and closes the connection, so that the client's next
// call fails at once and the program can end; no request is served later.
//
//     int main()
//     {
//         CoInitialize();
//         zb::RegisterStubFactory(IID_IExample, ...);
//         uint32_t cookie = 0;
//         CoRegisterClassObject(CLSID_Example, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
//         const int code = zb::RunMessageLoop();
//         CoRevokeClassObject(cookie);
//         CoUninitialize();
//         return code;
//     }
//
// A program started without "-Embedding <descriptor>" has no client: its loop
// answers at once.
#include <optional>
#include <span>
#include <string>

namespace zb {

int RunMessageLoop();

// The descriptor after "-Embedding" (or "/Embedding", any case): decimal
// digits only, above 2. Nothing when absent or malformed.
std::optional<int> FindEmbeddingDescriptor(std::span<const std::string> arguments);

}  // namespace zb
