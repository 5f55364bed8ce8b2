#pragma once
// The automation half of a dual interface, as far as this system has one:
// an object tells how many type informations it has and hands them out. A
// type information names the interface it describes and its members by
// dispatch id. Calls by name or by dispatch id (GetIDsOfNames, Invoke) are
// not offered; across processes the proxies carry each call by its id.
#include <cstdint>
#include <string>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

class ITypeInfo : public IUnknown {
public:
    // The interface described.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // The member's name; TYPE_E_ELEMENTNOTFOUND for an id the interface has not.
    virtual HRESULT GetMemberName(int32_t memberId, std::string* name) = 0;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    // With one more reference; the locale plays no part.
    virtual HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** info) = 0;
};

inline constexpr IID IID_IDispatch = zb::MakeGuid("{00020400-0000-0000-C000-000000000046}");
inline constexpr IID IID_ITypeInfo = zb::MakeGuid("{00020401-0000-0000-C000-000000000046}");
