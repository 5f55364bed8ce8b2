/*
 * Tests the value records of the physical layer without a database: UnitValue's conversion to and
 * from the internal unit and its tolerant comparison, SubstanceData's reset, deep copy and
 * field-by-field comparison, and FlowValue's copy, comparison and reset. Values are built with
 * MakeUnitValue, whose arguments run value, internal value, label, index, factor, offset and
 * flags. Each test builds its own records, so nothing is shared between them.
 */
#include "physical/FlowValue.h"
#include "physical/SubstanceData.h"
#include "physical/UnitValue.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

namespace {

using zb::test::MakeUnitValue;

TEST(UnitValueTest, ConvertsToAndFromTheInternalUnit)
{
    // Worked through the cases: the internal value is value · factor + offset, times the reference
    // where flag 1 is set and a reference is given, and the reverse divides by factor · reference.
    // "density flag with reference" gives 3 · 2 · 0.5 = 3.0 and 3 / (2 · 0.5) = 3.0; a zero
    // reference makes the internal value 0 while the reverse skips it, 3 / 2 = 1.5; a factor of 0
    // converts to 0 and gives back the stored internal 7.0 undivided.
    const double half = 0.5;
    const double zero = 0.0;
    const struct {
        const char* what;
        UnitValue unit;
        const double* reference;
        double toNorm, fromNorm;
    } cases[] = {
        {"reset record converts to 0 and back undivided", MakeUnitValue(5.0, 7.0, "", 0, 0.0), nullptr, 0.0, 7.0},
        {"Celsius", MakeUnitValue(20.0, 293.0, "", 0, 1.0, 273.0), nullptr, 293.0, 20.0},
        {"density flag with reference", MakeUnitValue(3.0, 3.0, "", 0, 2.0, 0.0, 1), &half, 3.0, 3.0},
        {"zero reference is not divided by", MakeUnitValue(3.0, 3.0, "", 0, 2.0, 0.0, 1), &zero, 0.0, 1.5},
        {"flag without reference is ignored", MakeUnitValue(3.0, 3.0, "", 0, 2.0, 0.0, 1), nullptr, 6.0, 1.5},
        {"reference without flag is ignored", MakeUnitValue(3.0, 7.0, "", 0, 2.0, 1.0), &half, 7.0, 3.0},
    };
    for (const auto& c : cases) {
        const UnitValue v = c.unit;
        EXPECT_DOUBLE_EQ(UnitValue::ToNormValue(v, c.reference), c.toNorm) << c.what;
        EXPECT_DOUBLE_EQ(UnitValue::FromNormValue(v, c.reference), c.fromNorm) << c.what;
    }
}

TEST(UnitValueTest, ComparesTolerantlyAndForgivesLabelsOfKnownUnits)
{
    const struct {
        const char* what;
        double a, b;
        bool equal;
    } values[] = {
        {"within a thousandth", 1000.0, 1000.9, true},
        {"beyond a thousandth", 1000.0, 1001.1, false},
        {"zero equals only zero", 0.0, 1e-300, false},
        {"zero and zero", 0.0, 0.0, true},
    };
    // The tolerance is relative: 0.9 in 1000 passes, 1.1 fails, and 0 equals only an exact 0, not
    // 1e-300.
    for (const auto& c : values) {
        UnitValue a = MakeUnitValue(c.a);
        UnitValue b = MakeUnitValue(c.b);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.what;
    }
    // Only at indices 1, 2, 7, 27, 29 and 74 do differing labels still compare equal; at 3, 0 and
    // 28 the label counts.
    for (int32_t index : {1, 2, 7, 27, 29, 74, 3, 0, 28}) {
        UnitValue a = MakeUnitValue(5.0);
        a.unitindex = index;
        UnitValue b = a;
        b.unitname = "other";
        const bool forgiven = index == 1 || index == 2 || index == 7 || index == 27 || index == 29 || index == 74;
        EXPECT_EQ(a.IsEqual(b), forgiven) << index;
    }
    UnitValue a = MakeUnitValue(5.0);
    UnitValue b = a;
    // Differing conversion flags make two otherwise identical values unequal.
    b.conversionflags = 1;
    EXPECT_FALSE(a.IsEqual(b));
}

// An internal value read from an older file, saved with six decimals, is the
// one its input gives now; two small internal values are not one for that.
TEST(UnitValueTest, InternalValuesAreEqualAsAFileKeepsThem)
{
    // The cases fit one rule: equal where one internal value has at most six decimals and the
    // other rounds to it, 0.000083764 to 0.000084 or 0.0000001 to 0; 0.0000086111 and 0.0000088
    // both round to 0.000009 yet differ, as neither has only six decimals. Both orders are
    // checked, so the rule must not depend on which side was saved.
    const struct {
        double saved, now;
        bool equal;
    } cases[] = {
        {0.000084, 0.000083764, true}, {0.0, 0.0000001, true},           {0.0000001, 0.0000002, false},
        {0.0000002, 0.0000001, false}, {0.0000086111, 0.0000088, false},
    };
    for (const auto& c : cases) {
        const UnitValue a = MakeUnitValue(1.0, c.saved);
        const UnitValue b = MakeUnitValue(1.0, c.now);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.saved << " and " << c.now;
        EXPECT_EQ(b.IsEqual(a), c.equal) << c.now << " and " << c.saved;
    }
}

TEST(SubstanceDataTest, ResetGivesTheDefaultsAndCopiesAreDeep)
{
    SubstanceData data;
    data.name = "Water";
    data.temperature = MakeUnitValue(20.0, 293.0, "", 0, 1.0, 273.0);
    data.temperature.unitname = "°C";
    data.aggregate = AGGREGATE_LIQUID;
    data.temperatureEntered = true;
    SubstanceData copy;
    // CopyFrom copies deeply: changing the copy's label afterwards leaves the source's "°C".
    copy.CopyFrom(data);
    EXPECT_TRUE(copy.IsEqual(data));
    copy.temperature.unitname = "K";
    EXPECT_EQ(data.temperature.unitname, "°C");

    // Reset's defaults: concentration 100, compressibility and rosh 1, the rest zero, empty or
    // false, and the four unit values with factor 0 and no label.
    data.Reset();
    EXPECT_EQ(data.concentration, 100.0);
    EXPECT_EQ(data.compressibilityfactor, 1.0);
    EXPECT_EQ(data.rosh, 1.0);
    EXPECT_EQ(data.molecularweight, 0.0);
    EXPECT_EQ(data.pressurereference, 0);
    EXPECT_EQ(data.densityreference, 0);
    EXPECT_EQ(data.aggregate, 0);
    EXPECT_FALSE(data.temperatureEntered);
    EXPECT_FALSE(data.pressureEntered);
    EXPECT_TRUE(data.name.empty());
    for (const UnitValue* v : {&data.temperature, &data.pressure, &data.density, &data.viscosity}) {
        EXPECT_EQ(v->conversionfactor, 0.0);
        EXPECT_TRUE(v->unitname.empty());
    }
}

TEST(SubstanceDataTest, EveryFieldTakesPartInTheComparison)
{
    const SubstanceData base;
    const struct {
        const char* what;
        void (*change)(SubstanceData&);
    } changes[] = {
        {"name letter case", [](SubstanceData& d) { d.name = "x"; }},
        {"formula", [](SubstanceData& d) { d.formula = "H2O"; }},
        {"concentration", [](SubstanceData& d) { d.concentration = 50.0; }},
        {"aggregate", [](SubstanceData& d) { d.aggregate = AGGREGATE_GAS; }},
        {"temperature", [](SubstanceData& d) { d.temperature.value = 1.0; }},
        {"temperature entered", [](SubstanceData& d) { d.temperatureEntered = true; }},
        {"pressure", [](SubstanceData& d) { d.pressure.unitindex = 3; }},
        {"pressure entered", [](SubstanceData& d) { d.pressureEntered = true; }},
        {"pressure reference", [](SubstanceData& d) { d.pressurereference = 1; }},
        {"density", [](SubstanceData& d) { d.density.normvalue = 1.0; }},
        {"density reference", [](SubstanceData& d) { d.densityreference = 2; }},
        {"viscosity", [](SubstanceData& d) { d.viscosity.conversionflags = 1; }},
        {"compressibility", [](SubstanceData& d) { d.compressibilityfactor = 0.9; }},
        {"rosh", [](SubstanceData& d) { d.rosh = 1.4; }},
        {"molecular weight", [](SubstanceData& d) { d.molecularweight = 28.0; }},
    };
    // Each change is made to a fresh default record and must alone break equality; names compare
    // with letter case, "Water" against "water".
    for (const auto& c : changes) {
        SubstanceData other;
        c.change(other);
        EXPECT_FALSE(base.IsEqual(other)) << c.what;
    }
    SubstanceData upper, lower;
    upper.name = "Water";
    lower.name = "water";
    EXPECT_FALSE(upper.IsEqual(lower));
}

TEST(FlowValueTest, ResetCopyAndCompareIncludeTypeAndReference)
{
    FlowValue flow;
    flow.value = 10.0;
    flow.conversionfactor = 1000.0;
    flow.unitindex = 2;
    flow.unitname = "m³/h";
    flow.flowtype = FLOWTYPE_VOLUME;
    flow.volumereference = REFERENCE_OPERATING;
    FlowValue copy;
    // Flow type and volume reference take part in IsEqual; Reset clears them together with the
    // factor and label.
    copy.CopyFrom(flow);
    EXPECT_TRUE(copy.IsEqual(flow));
    copy.volumereference = REFERENCE_STANDARD;
    EXPECT_FALSE(copy.IsEqual(flow));
    copy.CopyFrom(flow);
    copy.flowtype = FLOWTYPE_MASS;
    EXPECT_FALSE(copy.IsEqual(flow));
    flow.Reset();
    EXPECT_EQ(flow.flowtype, 0);
    EXPECT_EQ(flow.volumereference, 0);
    EXPECT_EQ(flow.conversionfactor, 0.0);
    EXPECT_TRUE(flow.unitname.empty());
}

}  // namespace
