#pragma once
// Sizing requests as the main program sends them, and the results it reads.
#include "core/contract/IZentrobalt_Core.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zb::test {

using SizingRequest = std::vector<std::pair<std::string, Variant>>;

// Every English material name of the sample database, joined by ";".
std::string AllMaterials();
// The same names one by one, as the meters page ticks them.
std::vector<std::string> AllMaterialNames();

// Water at 20 degrees C, 1 bar, 1000 kg/h; air at 20 degrees C, 10 bar, 100 kg/h.
SizingRequest WaterRequest();
SizingRequest AirRequest();

// ClearResults, the inputs in their order, CalculateRaw; answers CalculateRaw's code.
HRESULT RunSizing(IZentrobalt_Core& core, const SizingRequest& request);

// What the main program reads of one result.
struct ResultSnapshot {
    std::string deviceId;
    int32_t deviceDbId = 0;
    double minValidFlow = 0, maxValidFlow = 0, chokedFlowLimit = 0, maxVelocityLimit = 0;
    std::array<std::string, 3> graphTexts;  // error, velocity, pressure drop
    std::vector<uint8_t> errorTable, velocityTable, pressureDropTable;

    friend bool operator==(const ResultSnapshot&, const ResultSnapshot&) = default;
};

// Reads results 0 .. count-1; a failing read is reported as a test failure.
std::vector<ResultSnapshot> ReadResults(IZentrobalt_Core& core, int32_t count);

}  // namespace zb::test
