#pragma once
// Low-flow meters whose tube runs through a chain of bends: the friction loss
// of the tube plus the combined loss of its bends, from four named correction
// tables, turned into a pressure drop for a liquid or by the compressible step
// for a gas.
#include <vector>

#include "common/devicedb/BendRecord.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_LowFlow : public CZentrobalt_DeviceCalculation {
public:
    // Adds the bends' loss coefficient to "PressureDrop" row 1. E_INVALIDARG
    // when the device's BendNo values are not 1 to n, each once.
    HRESULT CalculatePressureDropKb(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);

protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;

private:
    // What a bend contributes apart from its Reynolds-dependent factors.
    struct BendGeometry {
        const BendRecord* bend;
        double diameter;  // m
        double outletLength;  // m
        double radiusRatio;  // r / D
        double basicLoss;  // Kb*
        double outletCorrection;  // Co
        double combinationFactor;  // Cbb
    };

    // The device's bends in BendNo order; false when the numbering has gaps,
    // repeats or values outside 1..n.
    bool CollectBends(const DatabaseData& data, const DeviceRecord& device);

    std::vector<const BendRecord*> m_bends;  // indexed by BendNo - 1
    std::vector<BendGeometry> m_geometry;  // in BendNo order
    std::vector<double> m_bendLoss;  // Kb per bend at the current point
};
