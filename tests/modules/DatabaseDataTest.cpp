/*
 * Tests the database and application records: exact private-label matching for display names,
 * string and table lookups, how Free and the destructor release module references, and the values
 * SetDefaults restores. CountingModule stands in for a calculation module, so the references held
 * by the module rows can be read directly.
 */
#include <gtest/gtest.h>

#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceRecord.h"

namespace {

TEST(DeviceRecordDisplayName, LabelsAreComparedExactly)
{
    DeviceRecord device;
    device.TALVEN = "T-10";
    device.Harbinova = "H-10";
    device.Quillamonte = "Q-10";
    // Only the exact labels "Harbinova" and "Quillamonte" select their own names. Other cases, a
    // trailing blank, an empty label and "TALVEN" all fall back to the TALVEN name.
    const struct {
        const char* label;
        const char* expected;
    } cases[] = {
        {"Harbinova", "H-10"}, {"Quillamonte", "Q-10"}, {"harbinova", "T-10"}, {"HARBINOVA", "T-10"},
        {"", "T-10"},          {"Harbinova ", "T-10"},  {"TALVEN", "T-10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device.GetDisplayName(c.label), c.expected) << "label '" << c.label << "'";
}

TEST(DatabaseDataLookups, StringsNeedIdAndLanguage)
{
    DatabaseData data;
    // With two "en" entries for id 5, the first one pushed is returned. Language is compared
    // case-sensitively, and any miss gives "?".
    data.pStrings.push_back({5, "de", "Fehler"});
    data.pStrings.push_back({5, "en", "Error"});
    data.pStrings.push_back({5, "en", "Second"});
    EXPECT_EQ(data.GetString(5, "en"), "Error");
    EXPECT_EQ(data.GetString(5, "de"), "Fehler");
    EXPECT_EQ(data.GetString(5, "fr"), "?");
    EXPECT_EQ(data.GetString(5, "EN"), "?");
    EXPECT_EQ(data.GetString(6, "en"), "?");
}

TEST(DatabaseDataLookups, TablesByExactName)
{
    DatabaseData data;
    // Of two tables with the same name, the first is returned; a name must match exactly,
    // including case and length.
    for (const char* name : {"MoodyChart", "Other", "MoodyChart"}) {
        data.dataTables.emplace_back();
        data.dataTables.back().SetName(name);
    }
    EXPECT_EQ(data.GetDataTable("MoodyChart"), &data.dataTables[0]);
    EXPECT_EQ(data.GetDataTable("Other"), &data.dataTables[1]);
    EXPECT_EQ(data.GetDataTable("moodychart"), nullptr);
    EXPECT_EQ(data.GetDataTable("MoodyChar"), nullptr);
    EXPECT_EQ(data.GetDataTable(""), nullptr);
}

// Counts its references; the database holds one per module row.
class CountingModule final : public IZentrobalt_DeviceCalculation {
public:
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Only counts and never deletes, because the object lives on the test's stack.
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    HRESULT CalculateDevice(const ApplicationData*, const DatabaseData*, TraceLogger*, Variant*) override
    {
        return E_NOTIMPL;
    }
    uint32_t references = 0;
};

TEST(DatabaseDataFree, ReleasesModulesOnceAndEmptiesEverything)
{
    CountingModule module;
    {
        DatabaseData data;
        data.pDevices.emplace_back();
        data.pBends.emplace_back();
        data.pStrings.emplace_back();
        data.dataTables.emplace_back();
        // Wrapping the module in ComPtr takes one reference, as the assert below shows. The second
        // row has no module, and Free must cope with that.
        data.pModules.push_back({1, "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}", "SplitTube",
                                 zb::ComPtr<IZentrobalt_DeviceCalculation>(&module)});
        data.pModules.push_back({2, "{00000000-0000-0000-0000-000000000000}", "Missing", nullptr});
        ASSERT_EQ(module.references, 1u);

        data.Free();
        EXPECT_EQ(module.references, 0u);
        for (int32_t count :
             {data.nDevices(), data.nBends(), data.nModules(), data.nStrings(), data.nDualBent(), data.nSplitTube(),
              data.nMaterials(), data.nLanguages(), data.nCorvella(), data.nNimbrel(), data.nTessaline()})
            EXPECT_EQ(count, 0);
        EXPECT_TRUE(data.dataTables.empty());

        data.Free();  // a second call changes nothing
        EXPECT_EQ(module.references, 0u);
        EXPECT_EQ(data.nModules(), 0);

        // A module added after Free is released by DatabaseData's destructor at the closing brace.
        data.pModules.push_back({1, "", "", zb::ComPtr<IZentrobalt_DeviceCalculation>(&module)});
    }
    // The destructor frees what is left.
    EXPECT_EQ(module.references, 0u);
}

TEST(ApplicationDataDefaults, SetDefaultsRestoresEveryInput)
{
    ApplicationData app;
    // A freshly built object is the reference for fields whose default is not written out as a
    // literal, such as IsRhoStandard.
    const ApplicationData fresh;
    app.IsLiquid = 0;
    app.Qmax = 5.0;
    app.Language = "de";
    app.Materials = {"1.4404"};
    app.PressureDropFactor = 0.001;
    app.VelocityUnitString = "ft/s";
    app.deviceIndex = 7;
    app.MeterType = 3;
    // Every field changed above returns to its default.
    app.SetDefaults();
    EXPECT_EQ(app.IsLiquid, 1);
    EXPECT_EQ(app.Qmax, 0.0);
    EXPECT_EQ(app.Language, "en");
    EXPECT_EQ(app.ImageType, "JPG");
    EXPECT_TRUE(app.Materials.empty());
    EXPECT_EQ(app.PressureDropFactor, 1.0);
    EXPECT_EQ(app.PressureDropUnitString, "bar");
    EXPECT_EQ(app.VelocityUnitString, "m/s");
    EXPECT_EQ(app.ImageWidth, 300);
    EXPECT_EQ(app.ImageHeight, 200);
    EXPECT_EQ(app.ImageQuality, 75);
    EXPECT_EQ(app.deviceIndex, 0);
    EXPECT_EQ(app.curvePoints, 100);
    EXPECT_EQ(app.MeterType, 0);
    EXPECT_EQ(app.IsRhoStandard, fresh.IsRhoStandard);
}

}  // namespace
