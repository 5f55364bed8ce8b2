// The project files kept as test fixtures are files as the program writes
// them: each process value names the unit of the unit database that its index
// gives, with that unit's conversion.
#include "app/model/CProjectData.h"
#include "framework/ApplicationTexts.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/UnitTable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The value as the program writes it for the unit that its index names.
template <class Accessor> UnitValue AsWritten(CSubstanceDatabase& database, const UnitValue& value)
{
    Accessor row;
    UnitValue written = value;
    EXPECT_TRUE(ReadUnitById(database.GetSession(), value.unitindex, row))
        << "no offered unit " << value.unitindex << " (" << value.unitname << ")";
    ApplyUnitRow(row, database, written);
    return written;
}

TEST(FixtureUnitsTest, EveryFixtureNamesTheUnitsOfItsIndices)
{
    CSubstanceDatabase database;
    ASSERT_EQ(database.Open(zb::test::BinDir().string() + "/"), S_OK);
    for (const char* fixture : {"tests/app/data/handwritten.zbt", "tests/app/reports/data/water-run.zbt"}) {
        SCOPED_TRACE(fixture);
        CProjectData project;
        ASSERT_TRUE(project.LoadXml(zb::test::SourceDir() / fixture, ApplicationTexts()));
        const SubstanceData& s = project.m_substance;
        const struct {
            const char* name;
            const UnitValue& value;
            UnitValue written;
        } values[] = {
            {"temperature", s.temperature, AsWritten<CFactorUTemperatureAccessor>(database, s.temperature)},
            {"pressure", s.pressure, AsWritten<CFactorUPressureAccessor>(database, s.pressure)},
            {"density", s.density, AsWritten<CFactorUDensityAccessor>(database, s.density)},
            {"viscosity", s.viscosity, AsWritten<CFactorUViscosityAccessor>(database, s.viscosity)},
            {"maximum flow", project.m_maxFlow, AsWritten<CFactorUFlowRateAccessor>(database, project.m_maxFlow)},
        };
        for (const auto& v : values) {
            SCOPED_TRACE(v.name);
            EXPECT_EQ(v.value.unitname, v.written.unitname);
            EXPECT_DOUBLE_EQ(v.value.conversionfactor, v.written.conversionfactor);
            EXPECT_DOUBLE_EQ(v.value.conversionoffset, v.written.conversionoffset);
            EXPECT_EQ(v.value.conversionflags, v.written.conversionflags);
            // The value in the program's own units follows from the conversion.
            EXPECT_NEAR(v.value.normvalue, v.value.value * v.value.conversionfactor + v.value.conversionoffset, 1e-9);
        }
    }
}

}  // namespace
