#pragma once
// Meters whose flow a splitter divides into two measuring tubes of equal
// diameter. The pressure drop adds the splitter's loss, corrected for the
// Reynolds number, to the friction of the tubes; for a gas it also sets the
// choked-flow and velocity limits.
#include "common/devicedb/SplitTubeRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_SplitTube : public CZentrobalt_DeviceCalculation {
public:
    // Velocity in each of the two tubes.
    double Velocity(double diameter, double massFlow, double density, const void* pExtraData) override;
    // Total flow of both tubes.
    double MassFlow(double diameter, double velocity, double density, const void* pExtraData) override;
    double MaxVelocity() override;

    HRESULT CalculatePressureDrop(const SplitTubeRecord& row, const ApplicationData& app, const DatabaseData& data,
                                  DeviceResult& result);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
