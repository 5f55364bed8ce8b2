#pragma once
// Meters with two bent measuring tubes: one loss coefficient per device from
// the family row (a viscosity fit for liquids, a stored value for gases),
// scaled at each point by a friction factor of the Reynolds number and rho u^2.
#include "core/records/DualBentRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_DualBentTube : public CZentrobalt_DeviceCalculation {
public:
    // Velocity in one of the two tubes.
    double Velocity(double diameter, double massFlow, double density, const void* pExtraData) override;
    double MassFlow(double diameter, double velocity, double density, const void* pExtraData) override;

    // The liquid loss coefficient at the viscosity eta (mPa*s).
    static double LossCoefficient(const DualBentRecord& row, double eta);
    HRESULT CalculatePressureDrop(double lossCoefficient, const ApplicationData& app, const DatabaseData& data,
                                  DeviceResult& result);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
