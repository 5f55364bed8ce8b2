#pragma once
// The list of user-defined units: units named by loaded projects that the
// unit tables do not hold. Entries are only appended, so an entry's position
// identifies it for the rest of the run.
//
// File form (Load, Save): XML, root "Pelluvor32-Units" with Version "0.1",
// one element per category (VolumeFlow, MassFlow, Temperature, Pressure,
// Density, Viscosity) holding one "Unit" element per entry with the
// attributes UnitName, ConversionFactor, ConversionOffset, ConversionFlags.
// Numbers always carry a decimal point, whatever the locale.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "physical/UserUnit.h"

class CUserUnits {
public:
    CUserUnits();
    virtual ~CUserUnits();

    // The name without leading '*', blanks and tabs, after "* ".
    static std::string NormalizeName(std::string_view name);

    // Position of the first entry with the normalised name, the category and
    // exactly these numbers; -1 when there is none.
    int32_t Find(std::string_view name, int32_t category, double factor, double offset, int32_t flags) const;
    int32_t Find(const UserUnit& unit) const;

    int32_t AddFromValue(std::string_view name, int32_t category, double factor, double offset, int32_t flags);
    // The unit's position, appending it when it is new; -1 for a unit with an
    // empty name or a conversion that cannot be read (UnitValue::IsReadableConversion).
    int32_t AddIfMissing(const UserUnit& unit);

    int32_t GetCount() const { return static_cast<int32_t>(m_units.size()); }
    // A copy of the entry, or an empty entry of category 0 for a position
    // outside the list.
    UserUnit GetAt(int32_t position) const;

    // An empty file name means the default file, "UserUnits.xml" in the
    // program's configuration folder. Load answers 1 when the list was read;
    // a file that cannot be parsed is reported in a message box. Save answers
    // 1 when the file was written.
    int Load(const std::string& fileName);
    int Save(const std::string& fileName) const;

    static std::filesystem::path DefaultFile();

private:
    std::vector<UserUnit> m_units;
};
