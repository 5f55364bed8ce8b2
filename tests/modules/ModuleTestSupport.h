#pragma once
// Small fixtures for the calculation tests: a device database in memory with
// one device, lookup tables built from a formula, and a run of
// CalculateDevice through the byte form as the core makes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceResult.h"
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

namespace zb::test {

enum class Family { SplitTube, Corvella, DualBentTube, LowFlow, StraightTube, Tessaline, Nimbrel };

const char* FamilyName(Family family);
std::unique_ptr<CZentrobalt_DeviceCalculation> MakeCalculation(Family family);

// One device (10 mm x 500 mm tube, 1 to 50000 kg/h, nominal 1000 kg/h) whose
// ExtraDataId is 7, and water at 20 degrees C and 1 bar.
struct CalculationSetup {
    CalculationSetup();

    DeviceRecord& Device() { return data.pDevices.front(); }
    void UseLiquid(double rhoB, double eta);
    // kappa 1.4, M 28.96 at p bar and T degrees C; eta in mPa*s.
    void UseGas(double p, double T, double eta);

    ApplicationData app;
    DatabaseData data;
};

// A table in the lookup layout: x along row 0, y down column 0, cells value(x, y).
DataTable MakeLookupTable(const std::string& name, const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::function<double(double, double)>& value);

// The family rows and tables each family needs, with plain values.
void AddFamilyRows(Family family, CalculationSetup& setup);

struct Outcome {
    HRESULT hr = E_FAIL;
    DeviceResult result;
};

// Pre-fills the result as the core does (MaxValidFlow = Qmax, MinValidFlow =
// Flow_min), calls CalculateDevice and reads the answer back.
Outcome RunCalculation(CZentrobalt_DeviceCalculation& calculation, CalculationSetup& setup,
                       TraceLogger* logger = nullptr);

// The value in `row` at the column whose flow (row 0) is `flow` (to 1e-9 relative).
std::optional<double> ValueAtFlow(const DataTable& table, int row, double flow);

// True when every cell is finite (-DBL_MAX counts as the mark it is).
bool HasOnlyFiniteCells(const DeviceResult& result);

}  // namespace zb::test
