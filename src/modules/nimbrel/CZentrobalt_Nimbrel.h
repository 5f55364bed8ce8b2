#pragma once
// The Nimbrel family, for liquids only: two tubes, and a pressure drop summed
// from friction, fitting and bend losses along the flow path (inlet and outlet
// pipe with the full flow, internal bend section and measuring tube with half
// of it). A gas request is refused.
#include "common/devicedb/NimbrelRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_Nimbrel : public CZentrobalt_DeviceCalculation {
public:
    // Velocity in one of the two tubes.
    double Velocity(double diameter, double massFlow, double density, const void* pExtraData) override;
    double MassFlow(double diameter, double velocity, double density, const void* pExtraData) override;

    HRESULT CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                                  const NimbrelRecord& row);

    // The middle length of a measuring tube between its first bends, mm; never negative.
    static double MiddleLength(const NimbrelRecord& row);
    // Reynolds correction of the bend losses.
    static double ReynoldsCorrection(double reynoldsNumber);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
