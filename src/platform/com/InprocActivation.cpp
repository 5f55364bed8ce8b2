/*
 * Creates an object from an in-process server: the class's InprocServer32 default value gives the
 * library path, the library is loaded and its DllGetClassObject export gives a class factory,
 * which creates the object; each failure maps to its own HRESULT.
 */
#include "platform/com/InprocActivation.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/com/ComPtr.h"
#include "platform/registry/Registry.h"

namespace zb {

namespace {

// The library stays loaded for the life of the process: objects and class
// factories made by it may outlive every reference the caller knows of.
HRESULT LoadClassObjectFunction(const std::string& path, DllGetClassObjectFunction& function)
{
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::error_code ignored;
        // dlopen failing on a file that exists means it is not a loadable library; a missing file,
        // or one whose existence cannot be checked, answers CO_E_DLLNOTFOUND.
        return std::filesystem::exists(path, ignored) ? CO_E_ERRORINDLL : CO_E_DLLNOTFOUND;
    }
    void* symbol = ::dlsym(library, "DllGetClassObject");
    if (!symbol)
        return CO_E_ERRORINDLL;
    function = reinterpret_cast<DllGetClassObjectFunction>(symbol);
    return S_OK;
}

}  // namespace

HRESULT CreateInprocInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object)
{
    const std::string key = "CLSID\\" + GuidToString(clsid) + "\\InprocServer32";
    const auto path = Registry::QueryString(RegistryHive::ClassesRoot, key, "");
    if (!path)
        return REGDB_E_CLASSNOTREG;
    if (path->empty())
        return CO_E_DLLNOTFOUND;

    DllGetClassObjectFunction getClassObject = nullptr;
    if (const HRESULT hr = LoadClassObjectFunction(*path, getClassObject); FAILED(hr))
        return hr;

    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.PutVoid()); FAILED(hr))
        return hr;
    // A success that leaves no factory is treated as a faulty library.
    if (!factory)
        return CO_E_ERRORINDLL;
    return factory->CreateInstance(outer, iid, object);
}

}  // namespace zb
