#pragma once
// The Tessaline family: two tubes, its own error curve, and a loss coefficient
// made of straight-pipe friction, bend losses and a rest coefficient that is
// calibrated from the family row's water pressure-drop fit and scaled with the
// Reynolds number.
#include "common/devicedb/TessalineRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_Tessaline : public CZentrobalt_DeviceCalculation {
public:
    // Velocity in one of the two tubes.
    double Velocity(double diameter, double massFlow, double density, const void* pExtraData) override;
    double MassFlow(double diameter, double velocity, double density, const void* pExtraData) override;

    HRESULT CalculateError(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);
    HRESULT CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                                  const TessalineRecord& row);

    // The water flow Qf (kg/min) at which the row's fit Qf_a Q^2 + Qf_b Q
    // gives 1 bar; NaN when the fit has no positive root.
    static double ReferenceWaterFlow(const TessalineRecord& row);
    // KrestW / KrW: the rest coefficient at the water reference point divided
    // by the rest curve there, for a tube of diameter D (m); NaN when the row
    // cannot be calibrated.
    static double RestCoefficientScale(const TessalineRecord& row, double diameter);
    // Reynolds correction of the bend losses: 2.2 below Re 4000, then a
    // polynomial in log10 Re up to the row's Cf1, 1.0 beyond.
    static double ReynoldsCorrection(const TessalineRecord& row, double reynoldsNumber);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
