// A fluid looked up in the built unit-and-substance database, converted by
// the unit rows as the data page does, and sized by the real core server.
#include "support/ChildProcess.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"

#include "common/physics/StandardConditions.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreRegistration.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/CSubstanceLookup.h"
#include "physical/FlowValue.h"
#include "physical/SubstanceData.h"
#include "physical/UnitTable.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

namespace {

using zb::ComPtr;

// Row ids handed to ReadUnitById and to the lookup input; they must match rows in the built
// database.
constexpr int32_t kCelsius = 1, kBar = 2, kGauge = 1, kKilogramPerCubicMetre = 29, kMilliPascalSecond = 1;
constexpr int32_t kKilogramPerHour = 74, kCubicMetrePerHourLiquid = 2;

// The Accessor type picks the quantity's unit table, and ApplyUnitRow fills the unit from the row
// before value is set and normvalue is derived from it. A missing row is reported with EXPECT, so
// the test continues with a default row.
template <class Accessor> UnitValue DatabaseUnit(CSubstanceDatabase& database, int32_t id, double value)
{
    Accessor row;
    EXPECT_TRUE(ReadUnitById(database.GetSession(), id, row)) << id;
    UnitValue unit;
    ApplyUnitRow(row, database, unit);
    unit.value = value;
    unit.normvalue = UnitValue::ToNormValue(unit, nullptr);
    return unit;
}

// Overwrites the value of every entry with that key; a key that is not present is ignored, not
// added.
void Set(zb::test::SizingRequest& request, const std::string& name, const Variant& value)
{
    for (auto& [key, stored] : request)
        if (key == name)
            stored = value;
}

struct Flows {
    double minValid, maxValid;
};

std::vector<Flows> Size(IZentrobalt_Core& core, const zb::test::SizingRequest& request)
{
    // The low 16 bits of the returned HRESULT give the result count, which ReadResults then
    // fetches.
    const HRESULT count = zb::test::RunSizing(core, request);
    EXPECT_GT(count, 0);
    std::vector<Flows> flows;
    for (const auto& result : zb::test::ReadResults(core, count & 0xFFFF))
        flows.push_back({result.minValidFlow, result.maxValidFlow});
    return flows;
}

TEST(LookupThroughCoreTest, VolumeFlowResultsAreTheMassFlowResultsOverTheLookedUpDensity)
{
    CSubstanceDatabase database;
    ASSERT_EQ(database.Open(zb::test::BinDir().string() + "/"), S_OK);
    CSubstanceLookup lookup(database.GetSession());
    SubstanceLookupInput input;
    input.fluidName = "Water";
    input.temperatureText = "20";
    input.temperatureUnit = kCelsius;
    input.pressureText = "0";
    input.pressureUnit = kBar;
    input.pressureReference = kGauge;
    // Water at 20 °C and 0 bar gauge; the lookup must allow its result to be accepted.
    const SubstanceLookupResult found = lookup.Calculate(input);
    ASSERT_TRUE(found.status.acceptEnabled);

    // The data page's conversion: the lookup's kg/m3 and mPa.s into internal units.
    SubstanceData water;
    water.aggregate = AGGREGATE_LIQUID;
    water.temperature = DatabaseUnit<CFactorUTemperatureAccessor>(database, kCelsius, 20.0);
    water.pressure = DatabaseUnit<CFactorUPressureAccessor>(database, kBar, 0.0);
    // Adding the standard pressure makes the 0 bar gauge pressure absolute.
    water.pressure.normvalue += zb::kStandardPressure;
    water.density = DatabaseUnit<CFactorUDensityAccessor>(database, kKilogramPerCubicMetre, found.density);
    water.viscosity = DatabaseUnit<CFactorUViscosityAccessor>(database, kMilliPascalSecond, found.viscosity);
    const double operatingDensity = water.density.normvalue;  // kg/l
    ASSERT_NEAR(operatingDensity, 0.9982, 1e-4);

    FlowValue volume;
    static_cast<UnitValue&>(volume) = DatabaseUnit<CFactorUFlowRateAccessor>(database, kCubicMetrePerHourLiquid, 10.0);
    volume.flowtype = FLOWTYPE_VOLUME;
    volume.volumereference = REFERENCE_OPERATING;
    volume.normvalue *= operatingDensity;  // a mass flow in kg/h
    FlowValue mass;
    static_cast<UnitValue&>(mass) =
        DatabaseUnit<CFactorUFlowRateAccessor>(database, kKilogramPerHour, volume.normvalue);
    mass.flowtype = FLOWTYPE_MASS;

    // Each request is the water request with the flow, its type, unit and factor, and the fluid
    // state replaced; T is the temperature normvalue less 273.
    auto request = [&](const FlowValue& flow) {
        zb::test::SizingRequest r = zb::test::WaterRequest();
        Set(r, "IsVolumeFlow", Variant::Bool(flow.flowtype == FLOWTYPE_VOLUME));
        Set(r, "IsStandardVolumeFlow", Variant::Bool(flow.volumereference == REFERENCE_STANDARD));
        Set(r, "Qmax", Variant::R8(flow.normvalue));
        Set(r, "QmaxTransformed", Variant::R8(flow.normvalue));
        Set(r, "rho", Variant::R8(water.density.normvalue));
        Set(r, "eta", Variant::R8(water.viscosity.normvalue));
        Set(r, "QFactor", Variant::R8(flow.conversionfactor));
        Set(r, "QUnitString", Variant::Bstr(flow.unitname));
        Set(r, "p", Variant::R8(water.pressure.normvalue));
        Set(r, "T", Variant::R8(water.temperature.normvalue - 273.0));
        return r;
    };

    // Registration of the modules, the proxy and the core server executable has to come before
    // CoCreateInstance, which starts the core as a separate local server.
    CoInitialize();
    zb::test::RegisterModules();
    zb::RegisterCoreProxy();
    RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string());
    ComPtr<IZentrobalt_Core> core;
    ASSERT_EQ(
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, core.PutVoid()),
        S_OK);
    Variant unused;
    // The database is updated before any sizing call.
    ASSERT_EQ(core->UpdateDatabase(unused), S_OK);

    const std::vector<Flows> inMass = Size(*core, request(mass));
    const std::vector<Flows> inVolume = Size(*core, request(volume));
    ASSERT_FALSE(inMass.empty());
    ASSERT_EQ(inVolume.size(), inMass.size());
    // Each volume result should be the mass result over 1000 times the density: at 0.9982, a mass
    // limit of 998.2 corresponds to a volume limit of 1.0.
    const double divisor = 1000.0 * operatingDensity;
    for (size_t k = 0; k < inMass.size(); ++k) {
        // The tolerance is relative, one part in a billion of the mass result.
        EXPECT_NEAR(inVolume[k].minValid, inMass[k].minValid / divisor, 1e-9 * inMass[k].minValid) << k;
        EXPECT_NEAR(inVolume[k].maxValid, inMass[k].maxValid / divisor, 1e-9 * inMass[k].maxValid) << k;
    }
}

}  // namespace
