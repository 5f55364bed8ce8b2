#pragma once
// The Corvella family: several parallel measuring tubes, an error curve with a
// zero-stability term for devices without a nominal error, and a friction
// model over an equivalent length calibrated from one reference water flow
// per family row.
#include "common/devicedb/CorvellaRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_Corvella : public CZentrobalt_DeviceCalculation {
public:
    using CZentrobalt_DeviceCalculation::CalculateError;

    // pExtraData is the family row (CorvellaRecord); without it -1.0.
    double Velocity(double diameter, double massFlow, double density, const void* pExtraData) override;
    double MassFlow(double diameter, double velocity, double density, const void* pExtraData) override;
    double MaxVelocity() override;

    HRESULT CalculateError(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                           const CorvellaRecord& row);
    HRESULT CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                                  const CorvellaRecord& row);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
