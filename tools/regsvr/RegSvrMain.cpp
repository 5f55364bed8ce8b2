// zentrobalt-regsvr [-u] MODULE.so
//
// Loads an in-process server module and calls its DllRegisterServer (or, with
// -u, DllUnregisterServer), which write or remove the module's registry keys.
// Exit codes: 0 done, 1 wrong arguments, 3 module not loadable, 4 export
// missing, 5 the export reported a failure.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/com/HResult.h"
#include "platform/registry/Registry.h"

namespace {

enum ExitCode { kDone = 0, kUsage = 1, kLoadFailed = 3, kExportMissing = 4, kCallFailed = 5 };

using RegistrationFunction = HRESULT (*)();

int Usage()
{
    std::fprintf(stderr, "usage: zentrobalt-regsvr [-u] MODULE.so\n");
    return kUsage;
}

// An absolute path, so that the loader searches no library folders and the
// module registers the path it was really loaded from.
std::string AbsolutePath(std::string_view argument)
{
    std::error_code error;
    const auto path = std::filesystem::absolute(std::filesystem::path(argument), error);
    return error ? std::string(argument) : path.lexically_normal().string();
}

int Run(const std::string& modulePath, bool unregister)
{
    const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    void* library = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "zentrobalt-regsvr: cannot load %s: %s\n", modulePath.c_str(),
                     reason ? reason : "unknown error");
        return kLoadFailed;
    }
    void* symbol = ::dlsym(library, exportName);
    if (!symbol) {
        std::fprintf(stderr, "zentrobalt-regsvr: %s has no %s entry point\n", modulePath.c_str(), exportName);
        return kExportMissing;
    }
    const HRESULT hr = reinterpret_cast<RegistrationFunction>(symbol)();
    if (FAILED(hr)) {
        std::fprintf(stderr, "zentrobalt-regsvr: %s in %s failed with 0x%08X\n", exportName, modulePath.c_str(),
                     static_cast<unsigned>(hr));
        const std::string problem = zb::Registry::WriteProblem(zb::RegistryHive::ClassesRoot);
        std::fprintf(stderr, "zentrobalt-regsvr: the registry could not be changed: %s\n", problem.c_str());
        return kCallFailed;
    }
    std::printf("%s in %s succeeded.\n", exportName, modulePath.c_str());
    return kDone;
}

}  // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    int index = 1;
    if (index < argc && std::string_view(argv[index]) == "-u") {
        unregister = true;
        ++index;
    }
    if (argc - index != 1 || std::string_view(argv[index]).empty())
        return Usage();
    return Run(AbsolutePath(argv[index]), unregister);
}
