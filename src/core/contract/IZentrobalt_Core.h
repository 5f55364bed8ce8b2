#pragma once
// The core's interface to its client: named inputs, the sizing run, results by
// index. Every method answers an HRESULT; values travel as Variants (names as
// UTF-8 strings). Across processes each call is carried by its dispatch id.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <string>

inline constexpr CLSID CLSID_CoZentrobalt_Core = zb::MakeGuid("{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}");
inline constexpr IID IID_IZentrobalt_Core = zb::MakeGuid("{B6190B9A-82A8-42C3-A142-ACCB5EBBA8D3}");
inline constexpr GUID LIBID_LibZentrobalt_Core = zb::MakeGuid("{E89C8D8F-DDFB-4560-A479-A9CF455BF9AA}");

// Dispatch ids of the methods, in the order of the interface.
enum CoreDispId : int32_t {
    DISPID_SetInputVariable = 1,
    DISPID_GetResultVariable = 2,
    DISPID_UpdateDatabase = 3,
    DISPID_CalculateRaw = 4,
    DISPID_ConvertToCustom = 5,
    DISPID_RoundResults = 6,
    DISPID_GetActiveCalculationsCount = 7,
    DISPID_ClearResults = 8,
    DISPID_GetDatabaseStatus = 9,
    DISPID_TransformResults = 10,
};

class IZentrobalt_Core : public IUnknown {
public:
    virtual HRESULT SetInputVariable(const std::string& szVar, Variant& var) = 0;
    virtual HRESULT GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var) = 0;
    virtual HRESULT UpdateDatabase(Variant& var) = 0;
    virtual HRESULT CalculateRaw(Variant& var) = 0;
    virtual HRESULT ConvertToCustom(Variant& var) = 0;
    virtual HRESULT RoundResults(Variant& var) = 0;
    virtual HRESULT GetActiveCalculationsCount(Variant& var) = 0;
    virtual HRESULT ClearResults(Variant& var) = 0;
    virtual HRESULT GetDatabaseStatus(Variant& var) = 0;
    virtual HRESULT TransformResults(int32_t idx, Variant& var) = 0;

protected:
    ~IZentrobalt_Core() = default;
};
