/*
 * Builds the registry entries of a COM class, its ProgIDs, its type library and its interface as
 * lists of RegistryChange, and hands each list to Registry::Apply on HKEY_CLASSES_ROOT. The ending
 * of the module path decides whether it is a program or a library, and so whether it gets a
 * LocalServer32 command line or an InProcServer32 entry. A program path that cannot be written as
 * a command line is refused before anything is applied. The core server's own registration joins
 * the class entries and the interface entries into one list.
 */
#include "core/server/CoreRegistration.h"

#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/HResult.h"
#include "platform/registry/Registry.h"
#include "platform/text/AsciiCase.h"

#include <vector>

namespace {

using zb::Registry;
using zb::RegistryChange;
using zb::RegistryHive;

constexpr RegistryHive kRoot = RegistryHive::ClassesRoot;
constexpr std::string_view kDescription = "Zentrobalt_Core object";
constexpr std::string_view kProgId = "Zentrobalt_Core.object.1";
constexpr std::string_view kVersionIndependentProgId = "Zentrobalt_Core.object";
constexpr std::string_view kInterfaceName = "IZentrobalt_Core";
// The standard automation marshaler, which type-library registration names.
constexpr std::string_view kAutomationProxyStub = "{00020424-0000-0000-C000-000000000046}";

// Case-insensitive suffix test; a text shorter than the suffix never matches, so "so" does not end
// with ".so".
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && zb::EqualsIgnoreAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// Programs on this platform have no ".exe"; a shared library ends in ".so".
bool IsProgramFile(std::string_view path)
{
    // Every path that does not end in ".so" counts as a program: "/opt/zb/core" gets
    // LocalServer32, while "/opt/zb/libcore.so" gets InProcServer32.
    return EndsWithNoCase(path, "exe") || !EndsWithNoCase(path, ".so");
}

bool HoldsBlank(std::string_view path)
{
    return path.find_first_of(" \t") != std::string_view::npos;
}

// LocalServer32 holds a command line: a path with a blank is quoted, or
// the first word of it would be taken for the program.
std::string CommandLineOf(const std::string& path)
{
    // For example /opt/zb app/core becomes "/opt/zb app/core" with the quotes, while /opt/zb/core
    // stays as it is.
    return HoldsBlank(path) ? "\"" + path + "\"" : path;
}

// What registering the type library adds besides the TypeLib keys.
std::vector<RegistryChange> TypeLibraryInterfaceEntries(const GUID& libid)
{
    // Interface\{iid} holds the interface name, the automation marshaler under both ProxyStubClsID
    // keys, and the library's GUID with version 1.0 under TypeLib.
    const std::string key = "Interface\\" + zb::GuidToString(IID_IZentrobalt_Core);
    return {RegistryChange::SetDefault(key, kInterfaceName),
            RegistryChange::SetDefault(key + "\\ProxyStubClsID", kAutomationProxyStub),
            RegistryChange::SetDefault(key + "\\ProxyStubClsID32", kAutomationProxyStub),
            RegistryChange::SetDefault(key + "\\TypeLib", zb::GuidToString(libid)),
            RegistryChange::SetString(key + "\\TypeLib", "Version", "1.0")};
}

std::vector<RegistryChange> CoClassEntries(const std::string& modulePath, const CLSID& clsid,
                                           std::string_view description, std::string_view versionIndependentProgId,
                                           std::string_view progId, const GUID& libid)
{
    const std::string classText = zb::GuidToString(clsid);
    const std::string libText = zb::GuidToString(libid);
    const std::string classKey = "CLSID\\" + classText;

    // The default value of the class key is the description; the server key chosen next depends on
    // the kind of module.
    std::vector<RegistryChange> changes{RegistryChange::SetDefault(classKey, description)};
    if (IsProgramFile(modulePath)) {
        changes.push_back(RegistryChange::SetDefault(classKey + "\\LocalServer32", CommandLineOf(modulePath)));
    } else {
        changes.push_back(RegistryChange::SetDefault(classKey + "\\InProcServer32", modulePath));
        changes.push_back(RegistryChange::SetString(classKey + "\\InProcServer32", "ThreadingModel", "Both"));
    }
    const std::string independentKey(versionIndependentProgId);
    const std::string versionedKey(progId);
    const std::string libKey = "TypeLib\\" + libText;
    // CurVer points the version-independent ProgID at the versioned one, and both ProgIDs lead
    // back to the class through their CLSID keys. The type library is entered as version 1.0,
    // locale 0, with the module path as its win32 file.
    changes.insert(changes.end(),
                   {RegistryChange::SetDefault(classKey + "\\ProgID", progId),
                    RegistryChange::SetDefault(classKey + "\\VersionIndependentProgID", versionIndependentProgId),
                    RegistryChange::SetDefault(classKey + "\\TypeLib", libText),
                    RegistryChange::SetDefault(independentKey, description),
                    RegistryChange::SetDefault(independentKey + "\\CLSID", classText),
                    RegistryChange::SetDefault(independentKey + "\\CurVer", progId),
                    RegistryChange::SetDefault(versionedKey, description),
                    RegistryChange::SetDefault(versionedKey + "\\CLSID", classText), RegistryChange::CreateKey(libKey),
                    RegistryChange::SetDefault(libKey + "\\1.0", description),
                    RegistryChange::CreateKey(libKey + "\\1.0\\0"),
                    RegistryChange::SetDefault(libKey + "\\1.0\\0\\win32", modulePath)});
    return changes;
}

std::vector<RegistryChange> CoClassRemovals(const CLSID& clsid, std::string_view versionIndependentProgId,
                                            std::string_view progId, const GUID& libid)
{
    // Each key is removed with its whole tree, so subkeys such as LocalServer32 or CurVer go with
    // their parent.
    return {RegistryChange::RemoveTree("CLSID\\" + zb::GuidToString(clsid)),
            RegistryChange::RemoveTree(versionIndependentProgId), RegistryChange::RemoveTree(progId),
            RegistryChange::RemoveTree("TypeLib\\" + zb::GuidToString(libid))};
}

RegistryChange InterfaceRemoval(const IID& iid)
{
    return RegistryChange::RemoveTree("Interface\\" + zb::GuidToString(iid));
}

// Takes the first list by value and appends the second to it, so both can go into a single Apply.
std::vector<RegistryChange> Joined(std::vector<RegistryChange> first, const std::vector<RegistryChange>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A program's path that its command line cannot hold writes nothing.
bool CanRegister(const std::string& modulePath)
{
    // A shared library needs no command line, so only a program's path is checked.
    return !IsProgramFile(modulePath) || CanBeLocalServerPath(modulePath);
}

}  // namespace

bool CanBeLocalServerPath(std::string_view path)
{
    // A path is refused only when it holds both a blank and a quote: "/opt/zb app/core" and
    // /opt/a"b/core pass, but /opt/a b"c/core does not.
    return !HoldsBlank(path) || path.find('"') == std::string_view::npos;
}

long RegisterCoClass(const std::string& modulePath, const CLSID& clsid, std::string_view description,
                     std::string_view versionIndependentProgId, std::string_view progId, const GUID& libid)
{
    if (!CanRegister(modulePath))
        return E_FAIL;
    const auto changes = CoClassEntries(modulePath, clsid, description, versionIndependentProgId, progId, libid);
    // The HRESULT comes back as a long: 0 on success, E_FAIL otherwise.
    return Registry::Apply(kRoot, changes) ? 0 : E_FAIL;
}

long UnregisterCoClass(const CLSID& clsid, std::string_view versionIndependentProgId, std::string_view progId,
                       const GUID& libid)
{
    return Registry::Apply(kRoot, CoClassRemovals(clsid, versionIndependentProgId, progId, libid)) ? 0 : E_FAIL;
}

bool UnregisterInterface(const IID& iid)
{
    const RegistryChange removal = InterfaceRemoval(iid);
    // The single removal is applied as a one-element span.
    return Registry::Apply(kRoot, {&removal, 1});
}

bool RegisterCoreServer(const std::string& executablePath)
{
    if (!CanRegister(executablePath))
        return false;
    // The class entries and the interface entries of the type library go into one list, so a
    // single Apply writes them all.
    return Registry::Apply(kRoot,
                           Joined(CoClassEntries(executablePath, CLSID_CoZentrobalt_Core, kDescription,
                                                 kVersionIndependentProgId, kProgId, LIBID_LibZentrobalt_Core),
                                  TypeLibraryInterfaceEntries(LIBID_LibZentrobalt_Core)));
}

bool UnregisterCoreServer()
{
    // The interface key is joined to the four class removals, so all five trees are removed in one
    // Apply.
    return Registry::Apply(
        kRoot,
        Joined(CoClassRemovals(CLSID_CoZentrobalt_Core, kVersionIndependentProgId, kProgId, LIBID_LibZentrobalt_Core),
               {InterfaceRemoval(IID_IZentrobalt_Core)}));
}
