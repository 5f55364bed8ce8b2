// Every worked example of the calculation, run through CalculateDevice and
// the byte form as the core runs it. Expected values are the examples' own or,
// where an example gives only its inputs, values computed independently of
// this code from the same formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ModuleTestSupport.h"

namespace zb::test {
namespace {

enum class Curve { Error, Velocity, PressureDrop };

struct GoldenCase {
    const char* name;
    Family family;
    std::function<void(CalculationSetup&)> prepare;
    Curve curve;
    int row;
    double flow;  // the column whose flow this is; or, when column >= 0, ignored
    int column;
    double expected;
    double tolerance;  // relative
};

const DataTable& TableOf(const DeviceResult& result, Curve curve)
{
    switch (curve) {
    case Curve::Error: return result.ErrorTable;
    case Curve::Velocity: return result.VelocityTable;
    case Curve::PressureDrop: return result.PressureDropTable;
    }
    return result.ErrorTable;
}

// Flow_min 10, Flow_max 1000: a grid step of exactly 10 kg/h.
void GridOfTen(CalculationSetup& setup, double qmax)
{
    setup.Device().Flow_min = 10.0;
    setup.Device().Flow_max = 1000.0;
    setup.app.Qmax = qmax;
}

void Water(CalculationSetup& setup, double qmax)
{
    setup.UseLiquid(1.0, 1.0);
    setup.app.Qmax = qmax;
}

void AirAtTenBar(CalculationSetup& setup, double qmax)
{
    setup.UseGas(10.0, 20.0, 0.0182);
    setup.app.Qmax = qmax;
}

const GoldenCase Cases[] = {
    // Flow grid: 10 to 1000 in steps of 10, Qmax put in place of the first value above it.
    {"grid Qmax 505 replaces 510", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 505.0); }, Curve::Error,
     0, 0, 50, 505.0, 0},
    {"grid continues at 520", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 505.0); }, Curve::Error, 0,
     0, 51, 520.0, 0},
    {"grid ends at Flow_max", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 505.0); }, Curve::Error, 0,
     0, 99, 1000.0, 0},
    {"grid Qmax 500 on the grid", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 500.0); }, Curve::Error,
     0, 0, 49, 500.0, 0},
    {"grid Qmax 500 twice", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 500.0); }, Curve::Error, 0, 0,
     50, 500.0, 0},
    {"grid Qmax above Flow_max", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 2000.0); },
     Curve::Velocity, 0, 0, 50, 510.0, 0},
    {"grid Qmax at MinValidFlow", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 10.0); },
     Curve::Velocity, 0, 0, 99, 10.0, 0},

    // Error: 0.1 + 0.01 x 1000 / 100 at 100 kg/h.
    {"error band upper", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 505.0); }, Curve::Error, 1, 100.0,
     -1, 0.2, 1e-12},
    {"error band lower", Family::StraightTube, [](CalculationSetup& s) { GridOfTen(s, 505.0); }, Curve::Error, 2, 100.0,
     -1, -0.2, 1e-12},

    // Velocity: ideal-gas density 11.8822 kg/m3 at 10 bar, 20 C, M 28.96.
    {"gas velocity", Family::StraightTube, [](CalculationSetup& s) { AirAtTenBar(s, 36.0); }, Curve::Velocity, 1, 36.0,
     -1, 10.71547629312909, 1e-12},
    // The first point at 100 m/s moves onto it.
    {"velocity capped at 100 m/s", Family::StraightTube, [](CalculationSetup& s) { Water(s, 1000.0); }, Curve::Velocity,
     1, 28274.33388230814, -1, 100.0, 0},

    // Split tube, water in 10 mm x 500 mm tubes, SplitterKs 1.
    {"split tube u 0.1", Family::SplitTube, [](CalculationSetup& s) { Water(s, 56.54866776461628); },
     Curve::PressureDrop, 1, 56.54866776461628, -1, 0.00035511724645456694, 1e-9},
    {"split tube u 1", Family::SplitTube, [](CalculationSetup& s) { Water(s, 565.4866776461628); }, Curve::PressureDrop,
     1, 565.4866776461628, -1, 0.015189029056456072, 1e-9},

    // Corvella: 2 tubes, Lr 7771.2026 mm, water 0.998 kg/l at 0.5 kg/s loses 1 bar.
    {"corvella reference flow", Family::Corvella,
     [](CalculationSetup& s) {
         s.UseLiquid(0.998, 1.0);
         s.app.Qmax = 1800.0;
         s.Device().NominalError = 0.0;
     },
     Curve::PressureDrop, 1, 1800.0, -1, 1.0, 1e-9},
    // Laminar branch (Re 1000), and where it meets the turbulent one (Re 2000).
    {"corvella laminar", Family::Corvella, [](CalculationSetup& s) { Water(s, 56.548667764616276); },
     Curve::PressureDrop, 1, 56.548667764616276, -1, 0.002202114105585944, 1e-9},
    {"corvella branches meet at Re 2000", Family::Corvella, [](CalculationSetup& s) { Water(s, 113.09733552923257); },
     Curve::PressureDrop, 1, 113.09733552923257, -1, 0.008488485210575655, 1e-3},
    // Own error curve: the zero-stability term follows the running grid value (510, not 505).
    {"corvella error at Qmax", Family::Corvella,
     [](CalculationSetup& s) {
         GridOfTen(s, 505.0);
         s.Device().NominalError = 0.0;
         s.data.pCorvella[0].LiquidZeroStabilityMargin = 0.0;
     },
     Curve::Error, 1, 505.0, -1, 0.10196078431372549, 1e-12},
    {"corvella error inside the margin", Family::Corvella,
     [](CalculationSetup& s) {
         GridOfTen(s, 505.0);
         s.Device().NominalError = 0.0;
     },
     Curve::Error, 1, 20.0, -1, 0.15, 1e-12},
    {"corvella error beyond the margin", Family::Corvella,
     [](CalculationSetup& s) {
         GridOfTen(s, 505.0);
         s.Device().NominalError = 0.0;
     },
     Curve::Error, 1, 60.0, -1, 0.1, 1e-12},

    // Compressible: air at Mach 0.01, K 1, Cc 1: Ara 0.5, Cd 0.6, Ks 0.25, within
    // 0.1 % of the incompressible 0.0007 bar.
    {"compressible air", Family::StraightTube, [](CalculationSetup& s) { AirAtTenBar(s, 11.532028828369844); },
     Curve::PressureDrop, 1, 11.532028828369844, -1, 0.0006999230108840857, 1e-9},
    {"compressible near incompressible", Family::StraightTube,
     [](CalculationSetup& s) { AirAtTenBar(s, 11.532028828369844); }, Curve::PressureDrop, 1, 11.532028828369844, -1,
     0.0007, 1e-3},

    // Dual bent tube: K 0.2305 (eta 1), 0.059 (eta 100 read as 50), 0.5 (multiplied and capped).
    {"dual bent eta 1", Family::DualBentTube, [](CalculationSetup& s) { Water(s, 1800.0); }, Curve::PressureDrop, 1,
     1800.0, -1, 54.29817391383649, 1e-9},
    {"dual bent eta 100", Family::DualBentTube,
     [](CalculationSetup& s) {
         s.UseLiquid(1.0, 100.0);
         s.app.Qmax = 1800.0;
     },
     Curve::PressureDrop, 1, 1800.0, -1, 57.82040150672308, 1e-9},
    {"dual bent multiplied K", Family::DualBentTube,
     [](CalculationSetup& s) {
         Water(s, 1800.0);
         s.data.pDualBent[0].MultiplyKWater = -1;
     },
     Curve::PressureDrop, 1, 1800.0, -1, 117.78345751374509, 1e-9},

    // Straight tube: Re 1000, Cf 0.064, Ki 3.2 at 0.1 m/s.
    {"straight tube Ki 3.2", Family::StraightTube, [](CalculationSetup& s) { Water(s, 28.27433388230814); },
     Curve::PressureDrop, 1, 28.27433388230814, -1, 0.00016, 1e-9},
    // Low flow: Kb 0.2, 0.3, 0.4 with Cbb 0.8, 0.9: Kbtot 0.72 on top of Ki 3.2.
    {"low flow three bends", Family::LowFlow, [](CalculationSetup& s) { Water(s, 28.27433388230814); },
     Curve::PressureDrop, 1, 28.27433388230814, -1, 0.000196, 1e-9},
    {"low flow two bends", Family::LowFlow,
     [](CalculationSetup& s) {
         Water(s, 28.27433388230814);
         s.data.pBends.pop_back();
     },
     Curve::PressureDrop, 1, 28.27433388230814, -1, 0.00018, 1e-9},

    // Tessaline: Qf 61.803 kg/min for Qf_a 0.0001, Qf_b 0.01; water there loses
    // 1 bar when the rest coefficient is all of it.
    {"tessaline reference flow", Family::Tessaline,
     [](CalculationSetup& s) {
         Water(s, 3708.203932499369);
         TessalineRecord& row = s.data.pTessaline[0];
         row.InletLength = row.StraightSection = row.Kb1 = row.Kb2 = row.CalculatedLossCoeff = 0.0;
     },
     Curve::PressureDrop, 1, 3708.203932499369, -1, 1.0, 1e-9},
    {"tessaline turbulent", Family::Tessaline, [](CalculationSetup& s) { Water(s, 1000.0); }, Curve::PressureDrop, 1,
     1000.0, -1, 0.06641427967067817, 1e-9},
    {"tessaline laminar", Family::Tessaline, [](CalculationSetup& s) { Water(s, 100.0); }, Curve::PressureDrop, 1,
     100.0, -1, 0.0006748553642315082, 1e-9},
    // Own error: BE + 0.05 from 10 % of Flow_nom on.
    {"tessaline error at 10 % of Flow_nom", Family::Tessaline, [](CalculationSetup& s) { Water(s, 100.0); },
     Curve::Error, 1, 100.0, -1, 0.15, 1e-12},
    {"tessaline error below 10 % of Flow_nom", Family::Tessaline, [](CalculationSetup& s) { Water(s, 99.999); },
     Curve::Error, 1, 99.999, -1, 0.1 + 0.01 * 1000.0 / 99.999, 1e-12},

    // Nimbrel: all sections turbulent at 1800 kg/h of water.
    {"nimbrel", Family::Nimbrel, [](CalculationSetup& s) { Water(s, 1800.0); }, Curve::PressureDrop, 1, 1800.0, -1,
     0.24224223324725092, 1e-9},
};

TEST(GoldenValues, EveryWorkedExampleThroughCalculateDevice)
{
    for (const GoldenCase& golden : Cases) {
        SCOPED_TRACE(golden.name);
        CalculationSetup setup;
        AddFamilyRows(golden.family, setup);
        golden.prepare(setup);
        std::unique_ptr<CZentrobalt_DeviceCalculation> calculation = MakeCalculation(golden.family);

        const Outcome outcome = RunCalculation(*calculation, setup);
        ASSERT_EQ(outcome.hr, S_OK);
        const DataTable& table = TableOf(outcome.result, golden.curve);
        ASSERT_EQ(table.ColumnCount(), setup.app.curvePoints);

        double actual = 0.0;
        if (golden.column >= 0) {
            actual = table.Cell(golden.row, golden.column);
        } else {
            const std::optional<double> value = ValueAtFlow(table, golden.row, golden.flow);
            ASSERT_TRUE(value.has_value()) << "no point at " << golden.flow;
            actual = *value;
        }
        EXPECT_NEAR(actual, golden.expected, std::fabs(golden.expected) * golden.tolerance);
    }
}

}  // namespace
}  // namespace zb::test
