#pragma once
// The COM class of a calculation module: the family's calculation behind
// IZentrobalt_DeviceCalculation. zb::ComObject (platform/com/ComObject.h)
// adds the reference count and aggregation; the interface map holds
// IZentrobalt_DeviceCalculation alone.
//
//     zb::InprocServerModule g_module(kRegistration,
//         &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_SplitTube>>);
#include "core/records/IZentrobalt_DeviceCalculation.h"

namespace zb {

template <class Calculation> class CalculationModuleObject : public IZentrobalt_DeviceCalculation, public Calculation {
public:
    void* FindInterface(const IID& iid)
    {
        if (iid == IID_IUnknown || iid == IID_IZentrobalt_DeviceCalculation)
            return static_cast<IZentrobalt_DeviceCalculation*>(this);
        return nullptr;
    }

    // One body for the interface method and the calculation's virtual.
    HRESULT CalculateDevice(const ApplicationData* pInApplicationData, const DatabaseData* pInData,
                            TraceLogger* pInLogger, Variant* pOutResult) override
    {
        return Calculation::CalculateDevice(pInApplicationData, pInData, pInLogger, pOutResult);
    }
};

}  // namespace zb
