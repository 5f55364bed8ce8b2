/*
 * Builds sizing requests for water and air that name every English material of the sample
 * database, hands them to a core and reads the results back. RunSizing clears earlier results and
 * sets each input in the request's order before calculating. ReadResults then reads results 0 to
 * count - 1 as snapshots. A failing call is recorded as a test failure without stopping, so the
 * test still gets values to check.
 */
#include "support/SizingRequest.h"

#include "support/SampleDatabase.h"

#include <array>
#include <sstream>

#include <gtest/gtest.h>

namespace zb::test {

std::string AllMaterials()
{
    // The query gives one row: all names joined with ';', or empty when it fails or finds none.
    return QuerySampleDatabase("SELECT group_concat(MaterialName, ';') FROM ZBT_MATERIALS WHERE Language = 'en'");
}

std::vector<std::string> AllMaterialNames()
{
    std::vector<std::string> names;
    std::istringstream joined(AllMaterials());
    // Splits at ';'. An empty answer gives no names.
    for (std::string name; std::getline(joined, name, ';');)
        names.push_back(name);
    return names;
}

namespace {

SizingRequest CommonRequest(bool liquid, double qmax, double rho, double eta, double p, const char* unit)
{
    // QmaxTransformed equals Qmax because QFactor is 1.0. The density counts as standard only for
    // a gas.
    return {
        {"Language", Variant::Bstr("en")},
        {"PrivateLabel", Variant::Bstr("TALVEN")},
        {"DeviceFamily", Variant::Bstr("*")},
        {"Materials", Variant::Bstr(AllMaterials())},
        {"IsVolumeFlow", Variant::Bool(false)},
        {"IsStandardVolumeFlow", Variant::Bool(false)},
        {"IsLiquid", Variant::Bool(liquid)},
        {"Qmax", Variant::R8(qmax)},
        {"QmaxTransformed", Variant::R8(qmax)},
        {"rho", Variant::R8(rho)},
        {"IsRhoStandard", Variant::Bool(!liquid)},
        {"eta", Variant::R8(eta)},
        {"QFactor", Variant::R8(1.0)},
        {"QUnitString", Variant::Bstr(unit)},
        {"p", Variant::R8(p)},
        {"PressureDropUnitString", Variant::Bstr("bar")},
        {"VelocityUnitString", Variant::Bstr("m/s")},
        {"T", Variant::R8(20.0)},
    };
}

}  // namespace

SizingRequest WaterRequest()
{
    SizingRequest request = CommonRequest(true, 1000.0, 0.998, 1.002, 1.0, "kg/h");
    // These entries are added after the common ones, in this order.
    request.insert(request.end(),
                   {{"RoSh", Variant::R8(1.0)},
                    {"kappa", Variant::R8(1.0)},
                    {"MolecularWeight", Variant::R8(18.015)},
                    {"ImageWidth", Variant::I4(300)},
                    {"ImageHeight", Variant::I4(200)},
                    {"MeterType", Variant::I4(0)}});
    return request;
}

SizingRequest AirRequest()
{
    // Density at standard conditions (1.013 bar, 0 degrees C) in kg/l.
    SizingRequest request = CommonRequest(false, 100.0, 0.001293, 0.018, 10.0, "kg/h");
    request.insert(request.end(),
                   {{"RoSh", Variant::R8(1.4)},
                    {"kappa", Variant::R8(1.0)},
                    {"MolecularWeight", Variant::R8(28.96)},
                    {"ImageWidth", Variant::I4(300)},
                    {"ImageHeight", Variant::I4(200)},
                    {"MeterType", Variant::I4(0)}});
    return request;
}

HRESULT RunSizing(IZentrobalt_Core& core, const SizingRequest& request)
{
    Variant unused;
    // Earlier results are cleared first, so that the result reads see only this run.
    EXPECT_EQ(core.ClearResults(unused), S_OK);
    for (const auto& [name, value] : request) {
        // Each input is set from its own copy. A failed input is reported with its name, and the
        // later inputs are still set.
        Variant var = value;
        EXPECT_EQ(core.SetInputVariable(name, var), S_OK) << name;
    }
    // The HRESULT of the calculation is returned for the caller to check.
    return core.CalculateRaw(unused);
}

namespace {

Variant Read(IZentrobalt_Core& core, int32_t index, const char* name)
{
    Variant value;
    // A failure names the variable and the result index. The value is returned as read either way.
    EXPECT_EQ(core.GetResultVariable(index, name, value), S_OK) << name << " of result " << index;
    return value;
}

std::vector<uint8_t> Bytes(const Variant& value)
{
    const std::vector<uint8_t>* bytes = value.GetBytes();
    // Empty when the value holds no bytes.
    return bytes ? *bytes : std::vector<uint8_t>();
}

}  // namespace

std::vector<ResultSnapshot> ReadResults(IZentrobalt_Core& core, int32_t count)
{
    std::vector<ResultSnapshot> results;
    for (int32_t index = 0; index < count; ++index) {
        ResultSnapshot result;
        result.deviceId = Read(core, index, "DeviceId").GetBstr();
        result.deviceDbId = Read(core, index, "DeviceDbId").GetInt();
        result.minValidFlow = Read(core, index, "MinValidFlow").GetR8();
        result.maxValidFlow = Read(core, index, "MaxValidFlow").GetR8();
        result.chokedFlowLimit = Read(core, index, "ChokedFlowLimitValue").GetR8();
        result.maxVelocityLimit = Read(core, index, "MaxVelocityLimitValue").GetR8();
        // This order fixes graphTexts: 0 is the error graph, 1 the velocity graph and 2 the
        // pressure-drop graph.
        constexpr std::array kGraphNames = {"ErrorGraphData", "VelocityGraphData", "PressureDropGraphData"};
        for (size_t k = 0; k < kGraphNames.size(); ++k)
            result.graphTexts[k] = Read(core, index, kGraphNames[k]).GetBstr();
        result.errorTable = Bytes(Read(core, index, "ErrorTable"));
        result.velocityTable = Bytes(Read(core, index, "VelocityTable"));
        result.pressureDropTable = Bytes(Read(core, index, "PressureDropTable"));
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace zb::test
