#include "core/server/CoreRegistration.h"

#include "core/proxy/IZentrobalt_Core.h"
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

void SetDefault(const std::string& key, std::string_view value)
{
    Registry::SetString(kRoot, key, "", value);
}

// What registering the type library adds besides the TypeLib keys.
void RegisterTypeLibraryInterface(const GUID& libid)
{
    const std::string key = "Interface\\" + zb::GuidToString(IID_IZentrobalt_Core);
    SetDefault(key, kInterfaceName);
    SetDefault(key + "\\ProxyStubClsID", kAutomationProxyStub);
    SetDefault(key + "\\ProxyStubClsID32", kAutomationProxyStub);
    SetDefault(key + "\\TypeLib", zb::GuidToString(libid));
    Registry::SetString(kRoot, key + "\\TypeLib", "Version", "1.0");
}

}  // namespace

long RegisterCoClass(const std::string& modulePath, const CLSID& clsid,
                     std::string_view description, std::string_view versionIndependentProgId,
                     std::string_view progId, const GUID& libid)
{
    const std::string classText = zb::GuidToString(clsid);
    const std::string libText = zb::GuidToString(libid);
    const std::string classKey = "CLSID\\" + classText;

    SetDefault(classKey, description);
    if (IsProgramFile(modulePath)) {
        SetDefault(classKey + "\\LocalServer32", modulePath);
    } else {
        SetDefault(classKey + "\\InProcServer32", modulePath);
        Registry::SetString(kRoot, classKey + "\\InProcServer32", "ThreadingModel", "Both");
    }
    SetDefault(classKey + "\\ProgID", progId);
    SetDefault(classKey + "\\VersionIndependentProgID", versionIndependentProgId);
    SetDefault(classKey + "\\TypeLib", libText);

    const std::string independentKey(versionIndependentProgId);
    SetDefault(independentKey, description);
    SetDefault(independentKey + "\\CLSID", classText);
    SetDefault(independentKey + "\\CurVer", progId);

    const std::string versionedKey(progId);
    SetDefault(versionedKey, description);
    SetDefault(versionedKey + "\\CLSID", classText);

    const std::string libKey = "TypeLib\\" + libText;
    Registry::CreateKey(kRoot, libKey);
    SetDefault(libKey + "\\1.0", description);
    Registry::CreateKey(kRoot, libKey + "\\1.0\\0");
    SetDefault(libKey + "\\1.0\\0\\win32", modulePath);
    return 0;
}

long UnregisterCoClass(const CLSID& clsid, std::string_view versionIndependentProgId,
                       std::string_view progId, const GUID& libid)
{
    Registry::DeleteTree(kRoot, "CLSID\\" + zb::GuidToString(clsid));
    Registry::DeleteTree(kRoot, versionIndependentProgId);
    Registry::DeleteTree(kRoot, progId);
    Registry::DeleteTree(kRoot, "TypeLib\\" + zb::GuidToString(libid));
    return 0;
}

void UnregisterInterface(const IID& iid)
{
    Registry::DeleteTree(kRoot, "Interface\\" + zb::GuidToString(iid));
}

void RegisterCoreServer(const std::string& executablePath)
{
    if (RegisterCoClass(executablePath, CLSID_CoZentrobalt_Core, kDescription,
                        kVersionIndependentProgId, kProgId, LIBID_LibZentrobalt_Core) == 0)
        RegisterTypeLibraryInterface(LIBID_LibZentrobalt_Core);
}

void UnregisterCoreServer()
{
    UnregisterCoClass(CLSID_CoZentrobalt_Core, kVersionIndependentProgId, kProgId,
                      LIBID_LibZentrobalt_Core);
    UnregisterInterface(IID_IZentrobalt_Core);
}
