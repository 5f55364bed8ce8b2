#pragma once
// What the core benchmarks need before they run: a private registry with the
// calculation modules and the core server of the program folder registered,
// and the core's device database connected and loaded into memory.
#include "core/contract/IZentrobalt_Core.h"

#include <string>
#include <utility>
#include <vector>

namespace zb::bench {

// Once per process; ends the process with a message when something is missing.
void PrepareCore();

// From now on the catalogue (the device table) is `factor` times its size,
// in a copy of the device database that this process and the servers it
// starts use; the connection of this process is made again. Reload the
// core objects' tables (UpdateDatabase) after it.
void UseCatalogueTimes(int factor);

using SizingInputs = std::vector<std::pair<std::string, Variant>>;

// Water at 20 degrees C, 1 bar and 1000 kg/h for every material of the
// catalogue, in the order the main program sends the inputs.
SizingInputs WaterForEveryMaterial();

// ClearResults, the inputs, CalculateRaw, then every result variable the main
// program reads; answers the number of results.
int32_t RunSizingAndReadResults(IZentrobalt_Core& core, const SizingInputs& inputs);

}  // namespace zb::bench
