#include "core/server/CoreRegistration.h"

#include "core/proxy/IZentrobalt_Core.h"
#include "platform/com/HResult.h"
#include "platform/registry/Registry.h"
#include "platform/text/AsciiCase.h"

namespace {

using zb::Registry;
using zb::RegistryHive;

constexpr RegistryHive kRoot = RegistryHive::ClassesRoot;
constexpr std::string_view kDescription = "Zentrobalt_Core object";
constexpr std::string_view kProgId = "Zentrobalt_Core.object.1";
constexpr std::string_view kVersionIndependentProgId = "Zentrobalt_Core.object";
constexpr std::string_view kInterfaceName = "IZentrobalt_Core";
// The standard automation marshaler, which type-library registration names.
constexpr std::string_view kAutomationProxyStub = "{00020424-0000-0000-C000-000000000046}";

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           zb::EqualsIgnoreAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// Programs on this platform have no ".exe"; a shared library ends in ".so".
bool IsProgramFile(std::string_view path)
{
    return EndsWithNoCase(path, "exe") || !EndsWithNoCase(path, ".so");
}

bool SetDefault(const std::string& key, std::string_view value)
{
    return Registry::SetString(kRoot, key, "", value);
}

// A removal succeeds when the key is gone afterwards, also when it was never there.
bool RemoveTree(std::string_view key)
{
    return Registry::DeleteTree(kRoot, key) || (!Registry::Problem(kRoot) && !Registry::KeyExists(kRoot, key));
}

// What registering the type library adds besides the TypeLib keys.
bool RegisterTypeLibraryInterface(const GUID& libid)
{
    const std::string key = "Interface\\" + zb::GuidToString(IID_IZentrobalt_Core);
    bool written = SetDefault(key, kInterfaceName);
    written &= SetDefault(key + "\\ProxyStubClsID", kAutomationProxyStub);
    written &= SetDefault(key + "\\ProxyStubClsID32", kAutomationProxyStub);
    written &= SetDefault(key + "\\TypeLib", zb::GuidToString(libid));
    written &= Registry::SetString(kRoot, key + "\\TypeLib", "Version", "1.0");
    return written;
}

}  // namespace

long RegisterCoClass(const std::string& modulePath, const CLSID& clsid,
                     std::string_view description, std::string_view versionIndependentProgId,
                     std::string_view progId, const GUID& libid)
{
    const std::string classText = zb::GuidToString(clsid);
    const std::string libText = zb::GuidToString(libid);
    const std::string classKey = "CLSID\\" + classText;

    bool written = SetDefault(classKey, description);
    if (IsProgramFile(modulePath)) {
        written &= SetDefault(classKey + "\\LocalServer32", modulePath);
    } else {
        written &= SetDefault(classKey + "\\InProcServer32", modulePath);
        written &= Registry::SetString(kRoot, classKey + "\\InProcServer32", "ThreadingModel", "Both");
    }
    written &= SetDefault(classKey + "\\ProgID", progId);
    written &= SetDefault(classKey + "\\VersionIndependentProgID", versionIndependentProgId);
    written &= SetDefault(classKey + "\\TypeLib", libText);

    const std::string independentKey(versionIndependentProgId);
    written &= SetDefault(independentKey, description);
    written &= SetDefault(independentKey + "\\CLSID", classText);
    written &= SetDefault(independentKey + "\\CurVer", progId);

    const std::string versionedKey(progId);
    written &= SetDefault(versionedKey, description);
    written &= SetDefault(versionedKey + "\\CLSID", classText);

    const std::string libKey = "TypeLib\\" + libText;
    written &= Registry::CreateKey(kRoot, libKey);
    written &= SetDefault(libKey + "\\1.0", description);
    written &= Registry::CreateKey(kRoot, libKey + "\\1.0\\0");
    written &= SetDefault(libKey + "\\1.0\\0\\win32", modulePath);
    return written ? 0 : E_FAIL;
}

long UnregisterCoClass(const CLSID& clsid, std::string_view versionIndependentProgId,
                       std::string_view progId, const GUID& libid)
{
    bool removed = RemoveTree("CLSID\\" + zb::GuidToString(clsid));
    removed &= RemoveTree(versionIndependentProgId);
    removed &= RemoveTree(progId);
    removed &= RemoveTree("TypeLib\\" + zb::GuidToString(libid));
    return removed ? 0 : E_FAIL;
}

bool UnregisterInterface(const IID& iid)
{
    return RemoveTree("Interface\\" + zb::GuidToString(iid));
}

bool RegisterCoreServer(const std::string& executablePath)
{
    return RegisterCoClass(executablePath, CLSID_CoZentrobalt_Core, kDescription, kVersionIndependentProgId, kProgId,
                           LIBID_LibZentrobalt_Core) == 0 &&
           RegisterTypeLibraryInterface(LIBID_LibZentrobalt_Core);
}

bool UnregisterCoreServer()
{
    const bool removed = UnregisterCoClass(CLSID_CoZentrobalt_Core, kVersionIndependentProgId, kProgId,
                                           LIBID_LibZentrobalt_Core) == 0;
    return UnregisterInterface(IID_IZentrobalt_Core) && removed;
}
