// The project files kept as test fixtures are files as the program writes
// them: each process value names the unit of the unit database that its index
// gives, with that unit's conversion, and holds the value in the program's
// own units that its conversion gives (a gauge pressure counts from the
// ambient pressure).
#include "app/model/CProjectData.h"
#include "framework/ApplicationTexts.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/ProcessInputValues.h"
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

// The fixture's process values converted by the program.
ProcessInputValues Converted(const CProjectData& project)
{
    ProcessInputValues values;
    values.m_substance = project.m_substance;
    values.m_maxFlow = project.m_maxFlow;
    values.ConvertToInternal();
    return values;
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
        const ProcessInputValues converted = Converted(project);
        const SubstanceData& c = converted.m_substance;
        const struct {
            const char* name;
            const UnitValue& value;
            UnitValue written;
            double normvalue;
        } values[] = {
            {"temperature", s.temperature, AsWritten<CFactorUTemperatureAccessor>(database, s.temperature),
             c.temperature.normvalue},
            {"pressure", s.pressure, AsWritten<CFactorUPressureAccessor>(database, s.pressure), c.pressure.normvalue},
            {"density", s.density, AsWritten<CFactorUDensityAccessor>(database, s.density), c.density.normvalue},
            {"viscosity", s.viscosity, AsWritten<CFactorUViscosityAccessor>(database, s.viscosity),
             c.viscosity.normvalue},
            {"maximum flow", project.m_maxFlow, AsWritten<CFactorUFlowRateAccessor>(database, project.m_maxFlow),
             converted.m_maxFlow.normvalue},
        };
        for (const auto& v : values) {
            SCOPED_TRACE(v.name);
            EXPECT_EQ(v.value.unitname, v.written.unitname);
            EXPECT_DOUBLE_EQ(v.value.conversionfactor, v.written.conversionfactor);
            EXPECT_DOUBLE_EQ(v.value.conversionoffset, v.written.conversionoffset);
            EXPECT_EQ(v.value.conversionflags, v.written.conversionflags);
            EXPECT_NEAR(v.value.normvalue, v.normvalue, 1e-9);
        }
    }
}

}  // namespace
