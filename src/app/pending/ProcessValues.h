/*
 * Plain value records for process quantities. UnitValue holds a value and its normvalue, a unit
 * index, a conversion factor, offset and flags, and a unit name. FlowValue adds a flow type and a
 * volume reference to it. SubstanceData groups four UnitValues (temperature, pressure, density,
 * viscosity) with the substance's other properties. Every record has Reset, CopyFrom and IsEqual:
 * Reset assigns a default-made record and CopyFrom is plain assignment. CUserUnits keeps an
 * append-only list of user units that AddFromValue keeps free of duplicates and that callers read
 * by index.
 */
#pragma once
// STAND-IN, to be deleted when the process-value records of src/physical are
// merged: the least of UnitValue, SubstanceData, FlowValue and CUserUnits that
// the project model needs, with the same names, fields and behaviour.
#include <cstdint>
#include <string>
#include <vector>

struct UnitValue {
    double value = 0.0;
    double normvalue = 0.0;
    std::int32_t unitindex = 0;
    double conversionfactor = 0.0;
    double conversionoffset = 0.0;
    std::int32_t conversionflags = 0;
    std::string unitname;

    // Resets the name as well; every field goes back to the defaults declared above.
    void Reset() { *this = UnitValue(); }
    UnitValue& CopyFrom(const UnitValue& other) { return *this = other; }
    bool IsEqual(const UnitValue& other) const;
};

struct SubstanceData {
    std::string name;
    std::string formula;
    // A new substance starts at a concentration of 100, and its compressibility factor and rosh
    // start at 1.
    double concentration = 100.0;
    std::int32_t aggregate = 0;
    UnitValue temperature;
    UnitValue pressure;
    std::int32_t pressurereference = 0;
    UnitValue density;
    std::int32_t densityreference = 0;
    UnitValue viscosity;
    double compressibilityfactor = 1.0;
    double rosh = 1.0;
    double molecularweight = 0.0;

    void Reset() { *this = SubstanceData(); }
    SubstanceData& CopyFrom(const SubstanceData& other) { return *this = other; }
    bool IsEqual(const SubstanceData& other) const;
};

// Reset, CopyFrom and IsEqual hide the base versions and are not virtual. Through a UnitValue
// reference, only the base fields are reset, copied or compared.
struct FlowValue : UnitValue {
    std::int32_t flowtype = 0;
    std::int32_t volumereference = 0;

    void Reset() { *this = FlowValue(); }
    FlowValue& CopyFrom(const FlowValue& other) { return *this = other; }
    bool IsEqual(const FlowValue& other) const;
};

// AddFromValue stores the name in its normalised "* " form.
struct UserUnit {
    std::string name;
    double factor = 0.0;
    double offset = 0.0;
    std::int32_t flags = 0;
    std::int32_t category = 0;
};

// Entries are only appended and never removed, so an index returned by AddFromValue stays valid
// for GetAt.
class CUserUnits {
public:
    virtual ~CUserUnits() = default;
    int AddFromValue(const std::string& name, int category, double factor, double offset, int flags);
    int GetCount() const { return static_cast<int>(m_units.size()); }
    UserUnit GetAt(int position) const;

private:
    std::vector<UserUnit> m_units;
};

extern CUserUnits g_userUnits;
