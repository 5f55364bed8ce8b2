/*
 * Builds the in-memory inputs the calculation tests run on, and runs them. CalculationSetup starts
 * with one device and a liquid; AddFamilyRows then adds the record rows and lookup tables a family
 * reads, each row starting with the 7 that is also the device's ExtraDataId. RunCalculation passes
 * the setup to CalculateDevice through the Variant byte form, and ValueAtFlow and
 * HasOnlyFiniteCells inspect the tables that come back. MakeCalculation and FamilyName map each
 * Family value to its class and its name.
 */
#include "ModuleTestSupport.h"

#include <cmath>

#include "modules/corvella/CZentrobalt_Corvella.h"
#include "modules/dualbenttube/CZentrobalt_DualBentTube.h"
#include "modules/lowflow/CZentrobalt_LowFlow.h"
#include "modules/nimbrel/CZentrobalt_Nimbrel.h"
#include "modules/splittube/CZentrobalt_SplitTube.h"
#include "modules/straighttube/CZentrobalt_StraightTube.h"
#include "modules/tessaline/CZentrobalt_Tessaline.h"

namespace zb::test {

// Gives "?" for a value outside the enumeration.
const char* FamilyName(Family family)
{
    switch (family) {
    case Family::SplitTube: return "SplitTube";
    case Family::Corvella: return "Corvella";
    case Family::DualBentTube: return "DualBentTube";
    case Family::LowFlow: return "LowFlow";
    case Family::StraightTube: return "StraightTube";
    case Family::Tessaline: return "Tessaline";
    case Family::Nimbrel: return "Nimbrel";
    }
    return "?";
}

// Returns nullptr for a value outside the enumeration, so callers that dereference the result must
// pass a listed family.
std::unique_ptr<CZentrobalt_DeviceCalculation> MakeCalculation(Family family)
{
    switch (family) {
    case Family::SplitTube: return std::make_unique<CZentrobalt_SplitTube>();
    case Family::Corvella: return std::make_unique<CZentrobalt_Corvella>();
    case Family::DualBentTube: return std::make_unique<CZentrobalt_DualBentTube>();
    case Family::LowFlow: return std::make_unique<CZentrobalt_LowFlow>();
    case Family::StraightTube: return std::make_unique<CZentrobalt_StraightTube>();
    case Family::Tessaline: return std::make_unique<CZentrobalt_Tessaline>();
    case Family::Nimbrel: return std::make_unique<CZentrobalt_Nimbrel>();
    }
    return nullptr;
}

CalculationSetup::CalculationSetup()
{
    DeviceRecord device;
    device.DeviceId = 1;
    device.TALVEN = "ZB-10";
    device.FlowPipeDiameter = 10.0;
    device.FlowPipeLength = 500.0;
    device.BaseError_Liquid = 0.1;
    device.BaseError_Gaseous = 0.5;
    device.NominalError = 0.01;
    device.Flow_min = 1.0;
    device.Flow_nom = 1000.0;
    device.Flow_max = 50000.0;
    // 7 is also the first value of every row AddFamilyRows adds.
    device.ExtraDataId = 7;
    data.pDevices.push_back(device);
    // Index 0 selects the only device; RunCalculation reads Flow_min through this index.
    app.deviceIndex = 0;
    app.Qmax = 1000.0;
    // Called last so the application starts as a liquid with rhoB 1 and eta 1.
    UseLiquid(1.0, 1.0);
}

void CalculationSetup::UseLiquid(double rhoB, double eta)
{
    // -1 marks a liquid and 0 a gas, as UseGas sets it.
    app.IsLiquid = -1;
    app.rhoB = rhoB;
    app.eta = eta;
    // p and T are reset here too, so switching back from gas does not keep the gas conditions;
    // UseGas in turn leaves rhoB as it was.
    app.p = 1.0;
    app.T = 20.0;
}

void CalculationSetup::UseGas(double p, double T, double eta)
{
    app.IsLiquid = 0;
    app.p = p;
    app.T = T;
    app.eta = eta;
    app.RoSh = 1.4;
    app.MolecularWeight = 28.96;
}

// Example: xs {1, 2, 3} and ys {10, 20} give row 0 holding 1, 2, 3 from column 1, column 0 holding
// 10, 20 from row 1, and cell (1, 2) = value(2, 10); cell (0, 0) is not written.
DataTable MakeLookupTable(const std::string& name, const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::function<double(double, double)>& value)
{
    DataTable table;
    table.SetName(name);
    table.SetSize(static_cast<int32_t>(xs.size()) + 1, static_cast<int32_t>(ys.size()) + 1);
    for (size_t c = 0; c < xs.size(); ++c)
        table.Cell(0, static_cast<int32_t>(c) + 1) = xs[c];
    for (size_t r = 0; r < ys.size(); ++r) {
        table.Cell(static_cast<int32_t>(r) + 1, 0) = ys[r];
        for (size_t c = 0; c < xs.size(); ++c)
            table.Cell(static_cast<int32_t>(r) + 1, static_cast<int32_t>(c) + 1) = value(xs[c], ys[r]);
    }
    return table;
}

namespace {

void AddStraightTubeTables(DatabaseData& data)
{
    // Makes a cell function that ignores both coordinates, so every cell holds the same value.
    const auto constant = [](double value) { return [value](double, double) { return value; }; };
    data.dataTables.push_back(MakeLookupTable("MoodyChart", {4000.0, 1e5, 1e8}, {0.0, 0.001, 0.1}, constant(0.02)));
    data.dataTables.push_back(
        MakeLookupTable("CompressibilityCorrectionCoefficient", {0.0, 0.5, 1.0}, {0.5, 1.0}, constant(1.0)));
}

void AddBendTables(DatabaseData& data)
{
    const auto constant = [](double value) { return [value](double, double) { return value; }; };
    // The deflection angle rises with the basic loss coefficient: 100 x Kb*.
    data.dataTables.push_back(MakeLookupTable("BasicBendLossCoefficent", {0.5, 5.0}, {0.0, 0.1, 0.5, 1.0},
                                              [](double, double kb) { return 100.0 * kb; }));
    // Cells of 1 make these two corrections neutral.
    data.dataTables.push_back(MakeLookupTable("ReynoldsNumberCorrection", {1.0, 1e7}, {0.0, 4.0}, constant(1.0)));
    data.dataTables.push_back(MakeLookupTable("OutletPipeLengthCorrection", {0.0, 100.0}, {0.0, 1.0}, constant(1.0)));
    // The combination factor by r/D: 0.8 at 1, 0.9 at 2, 0.7 at 3.
    data.dataTables.push_back(MakeLookupTable("BendCombination", {0.0, 100.0}, {1.0, 2.0, 3.0}, [](double, double rD) {
        // Exact comparison works because the y axis holds exactly 1, 2 and 3; any other y gives
        // 0.7.
        return rD == 1.0 ? 0.8 : rD == 2.0 ? 0.9 : 0.7;
    }));
}

}  // namespace

// StraightTube gets only tables, LowFlow both the straight-tube and the bend tables plus three
// bend rows, and each other family one record row.
void AddFamilyRows(Family family, CalculationSetup& setup)
{
    DatabaseData& data = setup.data;
    switch (family) {
    case Family::SplitTube: data.pSplitTube.push_back({7, 1.0}); break;
    case Family::Corvella: data.pCorvella.push_back({7, 2, 0.5, 1.0, 5.0, 0.01}); break;
    case Family::DualBentTube: data.pDualBent.push_back({7, 0.3, 0.5, 2000.0, 5.0, 300.0, 0}); break;
    case Family::LowFlow:
        AddStraightTubeTables(data);
        AddBendTables(data);
        // Three bends of r/D 1, 2 and 3 with Kb* 0.2, 0.3 and 0.4.
        data.pBends.push_back({7, 1, 20.0, 10.0, 10.0, 50.0});
        data.pBends.push_back({7, 2, 30.0, 20.0, 10.0, 50.0});
        data.pBends.push_back({7, 3, 40.0, 30.0, 10.0, 50.0});
        break;
    case Family::StraightTube: AddStraightTubeTables(data); break;
    case Family::Tessaline:
        data.pTessaline.push_back({7, 50.0, 100.0, 0.5, 0.8, 4.5, 0.9, 5.0, 0.0001, 0.01, 2.0, 1.0, 0.5, 1.2});
        break;
    case Family::Nimbrel:
        data.pNimbrel.push_back({7, 20.0, 100.0, 12.0, 30.0, 40.0, 25.0, 30.0, 150.0, 0.5, 1.0, 0.3, 0.4});
        break;
    }
}

Outcome RunCalculation(CZentrobalt_DeviceCalculation& calculation, CalculationSetup& setup, TraceLogger* logger)
{
    DeviceResult prefilled;
    prefilled.MaxValidFlow = setup.app.Qmax;
    // MinValidFlow is prefilled only for an index inside the device list; otherwise it keeps its
    // default.
    if (setup.app.deviceIndex >= 0 && setup.app.deviceIndex < setup.data.nDevices())
        prefilled.MinValidFlow = setup.data.pDevices[static_cast<size_t>(setup.app.deviceIndex)].Flow_min;
    Variant bytes = prefilled.ToVariant();

    Outcome outcome;
    // hr stays E_FAIL until this call sets it, and the result is decoded only on success, so a
    // failing run returns a default result.
    outcome.hr = calculation.CalculateDevice(&setup.app, &setup.data, logger, &bytes);
    if (SUCCEEDED(outcome.hr))
        outcome.result.FromVariant(&bytes);
    return outcome;
}

std::optional<double> ValueAtFlow(const DataTable& table, int row, double flow)
{
    // Column 0 is scanned too, so the corner cell can match. The tolerance scales with flow: 1000
    // matches within 1e-6, while flow 0 needs an exact 0. The first match wins.
    for (int32_t c = 0; c < table.ColumnCount(); ++c) {
        if (std::fabs(table.Cell(0, c) - flow) <= 1e-9 * std::fabs(flow))
            return table.Cell(row, c);
    }
    return std::nullopt;
}

bool HasOnlyFiniteCells(const DeviceResult& result)
{
    // Row 0 of each table is checked as well; a NaN or infinity in any of the three tables gives
    // false.
    for (const DataTable* table : {&result.PressureDropTable, &result.VelocityTable, &result.ErrorTable}) {
        for (int32_t r = 0; r < table->RowCount(); ++r) {
            for (const double cell : table->Row(r)) {
                if (!std::isfinite(cell))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace zb::test
