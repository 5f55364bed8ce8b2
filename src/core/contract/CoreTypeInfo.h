#pragma once
// The type information of IZentrobalt_Core: its identifier and its methods by
// dispatch id. The core object keeps it while the core's type library is
// registered; a client's proxy hands out the same description, since a type
// information travels between processes as the interface it names.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <cstdint>

// Between the core's proxy and stub only: the IDispatch half of the object.
// GetTypeInfoCount: no argument before the VARIANT, which comes back as the
// count (VT_I4). GetTypeInfo: the index and the locale (VT_I4 each), and the
// VARIANT comes back as the described interface's identifier (VT_BSTR).
inline constexpr int32_t DISPID_GetTypeInfoCount = 0x4101;
inline constexpr int32_t DISPID_GetTypeInfo = 0x4102;

namespace zb {

ComPtr<ITypeInfo> CoreTypeInfo();

}  // namespace zb
