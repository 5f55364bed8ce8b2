/*
 * Turns an InprocClassRegistration into one list of registry changes under HKEY_CLASSES_ROOT and
 * hands it to Registry::Apply, after checking that the identifiers are well formed and that the
 * names stay single keys. Register writes both ProgID keys and the CLSID tree; Unregister removes
 * the same three trees.
 */
#include "platform/com/InprocClassRegistrar.h"

#include <string>
#include <vector>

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
    // For example "Lib.Example" passes, while ".." or "A\B" would name a key other than the one
    // meant and is refused.
    return !name.empty() && name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

bool IsGuidText(std::string_view text)
{
    // Only the parse's success is used; the parsed value is thrown away and the text is written as
    // given.
    GUID ignored{};
    return GuidFromString(text, ignored);
}

void AddProgIdKey(std::vector<RegistryChange>& changes, std::string_view progId,
                  const InprocClassRegistration& registration)
{
    changes.push_back(RegistryChange::SetDefault(progId, registration.description));
    changes.push_back(RegistryChange::SetDefault(SubKey(progId, "CLSID"), registration.classId));
}

std::vector<RegistryChange> Entries(const InprocClassRegistration& registration, std::string_view modulePath)
{
    const std::string classKey = ClassKey(registration);
    const std::string serverKey = SubKey(classKey, "InprocServer32");
    const std::string_view versionIndependent = registration.versionIndependentProgId;
    std::vector<RegistryChange> changes;
    AddProgIdKey(changes, registration.progId, registration);
    AddProgIdKey(changes, versionIndependent, registration);
    changes.push_back(RegistryChange::SetDefault(SubKey(versionIndependent, "CurVer"), registration.progId));
    // The class key is removed before it is written, so values or subkeys already under this class
    // id do not survive; the ProgID keys are only overwritten.
    changes.push_back(RegistryChange::RemoveTree(classKey));
    changes.push_back(RegistryChange::SetDefault(classKey, registration.description));
    changes.push_back(RegistryChange::SetDefault(SubKey(classKey, "ProgID"), registration.progId));
    changes.push_back(RegistryChange::SetDefault(SubKey(classKey, "VersionIndependentProgID"), versionIndependent));
    changes.push_back(RegistryChange::SetDefault(serverKey, modulePath));
    changes.push_back(RegistryChange::SetString(serverKey, "ThreadingModel", registration.threadingModel));
    // TypeLib is optional: an empty id writes no key, and IsValid has already refused a non-empty
    // one that is not a GUID.
    if (!registration.typeLibId.empty())
        changes.push_back(RegistryChange::SetDefault(SubKey(classKey, "TypeLib"), registration.typeLibId));
    return changes;
}

}  // namespace

bool InprocClassRegistrar::IsValid(const InprocClassRegistration& registration)
{
    // The description may be empty; every other identifier except typeLibId must be present, and
    // the class id must parse as a GUID.
    return IsGuidText(registration.classId) && IsKeyName(registration.progId) &&
        IsKeyName(registration.versionIndependentProgId) && !registration.threadingModel.empty() &&
        (registration.typeLibId.empty() || IsGuidText(registration.typeLibId));
}

HRESULT InprocClassRegistrar::Register(const InprocClassRegistration& registration, std::string_view modulePath)
{
    if (!IsValid(registration) || modulePath.empty())
        return E_INVALIDARG;
    // Any failure reported by Registry::Apply becomes SELFREG_E_CLASS.
    return Registry::Apply(kHive, Entries(registration, modulePath)) ? S_OK : SELFREG_E_CLASS;
}

HRESULT InprocClassRegistrar::Unregister(const InprocClassRegistration& registration)
{
    if (!IsValid(registration))
        return E_INVALIDARG;
    const RegistryChange removals[] = {RegistryChange::RemoveTree(registration.progId),
                                       RegistryChange::RemoveTree(registration.versionIndependentProgId),
                                       RegistryChange::RemoveTree(ClassKey(registration))};
    return Registry::Apply(kHive, removals) ? S_OK : SELFREG_E_CLASS;
}

}  // namespace zb
