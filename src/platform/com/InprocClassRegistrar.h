#pragma once
// Registry entries of the one class of an in-process server module, written
// and removed under HKEY_CLASSES_ROOT:
//
//   <ProgID>                         = <description>
//   <ProgID>\CLSID                   = <class id>
//   <VersionIndependentProgID>       = <description>
//   <VersionIndependentProgID>\CLSID = <class id>
//   <VersionIndependentProgID>\CurVer = <ProgID>
//   CLSID\<class id>                 = <description>   (removed and written anew)
//   CLSID\<class id>\ProgID          = <ProgID>
//   CLSID\<class id>\VersionIndependentProgID = <VersionIndependentProgID>
//   CLSID\<class id>\InprocServer32  = <module path>, ThreadingModel = <model>
//   CLSID\<class id>\TypeLib         = <type library id>   (when one is given)
//
// Unregistering removes both ProgID keys and CLSID\<class id> with all their
// subkeys; the CLSID key itself stays. Both act on the hive that registration
// writes to alone (the user's, or the machine's at install), each in one
// update: a registration that fails leaves nothing half-written, and a key
// that only the other hive holds is neither removed nor an obstacle.
// Identifiers are written exactly as given, so a module keeps the spelling of
// its registry script.
#include <string_view>

#include "platform/com/HResult.h"

namespace zb {

struct InprocClassRegistration {
    std::string_view classId;  // braced text form
    std::string_view description;  // "Example Class"
    std::string_view progId;  // "Lib.Example.1"
    std::string_view versionIndependentProgId;  // "Lib.Example"
    std::string_view threadingModel;  // "Apartment"
    std::string_view typeLibId;  // braced text form, or empty
};

class InprocClassRegistrar {
public:
    // S_OK, E_INVALIDARG for an incomplete or malformed registration or an
    // empty module path, SELFREG_E_CLASS when a registry write fails.
    static HRESULT Register(const InprocClassRegistration& registration, std::string_view modulePath);
    static HRESULT Unregister(const InprocClassRegistration& registration);

    static bool IsValid(const InprocClassRegistration& registration);
};

}  // namespace zb
