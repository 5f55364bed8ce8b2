#pragma once
// The root interface of every COM object and the class-object interface.
//
// Objects count their references and delete themselves when the count reaches
// zero; nobody else deletes them, so the destructor is protected. QueryInterface
// answers, for a supported interface, a pointer to that interface with one more
// reference; otherwise it sets the out pointer to null and answers E_NOINTERFACE.
#include <cstdint>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    IUnknown() = default;
    IUnknown(const IUnknown&) = default;
    IUnknown& operator=(const IUnknown&) = default;
    virtual ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    // `outer` is the controlling unknown when the new object is aggregated;
    // then `iid` must be IID_IUnknown.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    // Keeps the server loaded while locked (a count, not a flag).
    virtual HRESULT LockServer(bool lock) = 0;
};

inline constexpr IID IID_IUnknown = zb::MakeGuid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = zb::MakeGuid("{00000001-0000-0000-C000-000000000046}");
