#pragma once
// Meters with one straight measuring tube: the friction loss coefficient of
// the tube, turned into a pressure drop for a liquid or by the compressible
// step for a gas.
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

class CZentrobalt_StraightTube : public CZentrobalt_DeviceCalculation {
protected:
    HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                            DeviceResult& result) override;
};
