#pragma once
// The interface between the core and the calculation modules.
//
// CalculateDevice computes the result of the device at
// pInApplicationData->deviceIndex. The first three pointers are the core's
// objects, borrowed for the duration of the call (the logger may be null: then
// nothing is logged). pOutResult holds the pre-filled result as a byte array
// (DeviceResult's byte form); the callee takes the bytes over and, on success,
// answers a new byte array with the full result there. After a failure the
// caller does not look at pOutResult.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

class ApplicationData;
class DatabaseData;
class TraceLogger;

class IZentrobalt_DeviceCalculation : public IUnknown {
public:
    virtual HRESULT CalculateDevice(const ApplicationData* pInApplicationData, const DatabaseData* pInData,
                                    TraceLogger* pInLogger, Variant* pOutResult) = 0;
};

inline constexpr IID IID_IZentrobalt_DeviceCalculation = zb::MakeGuid("{1DFD4EC4-3B90-40E3-8A01-F5E2F3DB3B46}");
