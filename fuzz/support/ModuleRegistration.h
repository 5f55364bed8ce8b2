#pragma once
// Registers every calculation module beside the fuzz program, each writing
// its own keys as zentrobalt-regsvr makes it do; aborts when one cannot.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/HResult.h"

namespace zb::fuzz {

inline void RegisterModules(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("libZentrobalt_") || !name.ends_with(".so"))
            continue;
        void* library = ::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
        void* registration = library ? ::dlsym(library, "DllRegisterServer") : nullptr;
        if (!registration || FAILED(reinterpret_cast<HRESULT (*)()>(registration)())) {
            std::fprintf(stderr, "cannot register %s\n", entry.path().c_str());
            std::abort();
        }
    }
}

}  // namespace zb::fuzz
