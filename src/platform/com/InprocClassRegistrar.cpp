#include "platform/com/InprocClassRegistrar.h"

#include <string>

#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

namespace zb {

namespace {

constexpr RegistryHive kHive = RegistryHive::ClassesRoot;

std::string ClassKey(const InprocClassRegistration& registration)
{
    return "CLSID\\" + std::string(registration.classId);
}

std::string SubKey(std::string_view key, std::string_view name)
{
    return std::string(key) + "\\" + std::string(name);
}

// A key name of its own: not empty, no separator that would reach elsewhere.
bool IsKeyName(std::string_view name)
{
    return !name.empty() && name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

bool IsGuidText(std::string_view text)
{
    GUID ignored{};
    return GuidFromString(text, ignored);
}

bool RemoveKey(std::string_view key)
{
    return !Registry::KeyExists(kHive, key) || Registry::DeleteTree(kHive, key);
}

bool WriteProgIdKey(std::string_view progId, const InprocClassRegistration& registration)
{
    return Registry::SetString(kHive, progId, "", registration.description) &&
           Registry::SetString(kHive, SubKey(progId, "CLSID"), "", registration.classId);
}

bool WriteEntries(const InprocClassRegistration& registration, std::string_view modulePath)
{
    const std::string classKey = ClassKey(registration);
    const std::string serverKey = SubKey(classKey, "InprocServer32");
    const std::string_view versionIndependent = registration.versionIndependentProgId;
    bool ok = WriteProgIdKey(registration.progId, registration);
    ok = ok && WriteProgIdKey(versionIndependent, registration);
    ok = ok && Registry::SetString(kHive, SubKey(versionIndependent, "CurVer"), "", registration.progId);
    ok = ok && RemoveKey(classKey);
    ok = ok && Registry::SetString(kHive, classKey, "", registration.description);
    ok = ok && Registry::SetString(kHive, SubKey(classKey, "ProgID"), "", registration.progId);
    ok = ok && Registry::SetString(kHive, SubKey(classKey, "VersionIndependentProgID"), "",
                                   versionIndependent);
    ok = ok && Registry::SetString(kHive, serverKey, "", modulePath);
    ok = ok && Registry::SetString(kHive, serverKey, "ThreadingModel", registration.threadingModel);
    if (!registration.typeLibId.empty())
        ok = ok && Registry::SetString(kHive, SubKey(classKey, "TypeLib"), "", registration.typeLibId);
    return ok;
}

}  // namespace

bool InprocClassRegistrar::IsValid(const InprocClassRegistration& registration)
{
    return IsGuidText(registration.classId) && IsKeyName(registration.progId) &&
           IsKeyName(registration.versionIndependentProgId) && !registration.threadingModel.empty() &&
           (registration.typeLibId.empty() || IsGuidText(registration.typeLibId));
}

HRESULT InprocClassRegistrar::Register(const InprocClassRegistration& registration,
                                       std::string_view modulePath)
{
    if (!IsValid(registration) || modulePath.empty())
        return E_INVALIDARG;
    return WriteEntries(registration, modulePath) ? S_OK : SELFREG_E_CLASS;
}

HRESULT InprocClassRegistrar::Unregister(const InprocClassRegistration& registration)
{
    if (!IsValid(registration))
        return E_INVALIDARG;
    bool ok = RemoveKey(registration.progId);
    ok = RemoveKey(registration.versionIndependentProgId) && ok;
    ok = RemoveKey(ClassKey(registration)) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}

}  // namespace zb
