#pragma once
// Reading the unit tables through their accessors: listing a table, reading
// one unit again by its ID, and turning a row into the conversion of a
// process value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "physical/CFactorUDensityAccessor.h"
#include "physical/CFactorUFlowRateAccessor.h"
#include "physical/CFactorUPressureAccessor.h"
#include "physical/CFactorUTemperatureAccessor.h"
#include "physical/CFactorUViscosityAccessor.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/UnitValue.h"
#include "physical/UserUnit.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/Session.h"

// The word that names a unit table in the message "Unable to open Table '%s'.".
template <class Accessor> constexpr const char* UnitTableWord()
{
    if constexpr (std::is_same_v<Accessor, CFactorUTemperatureAccessor>)
        return "Temperature";
    else if constexpr (std::is_same_v<Accessor, CFactorUPressureAccessor>)
        return "Pressure";
    else if constexpr (std::is_same_v<Accessor, CFactorUDensityAccessor>)
        return "Density";
    else if constexpr (std::is_same_v<Accessor, CFactorUViscosityAccessor>)
        return "Viscosity";
    else
        return "Flow";
}

// Calls visit(std::type_identity<Accessor>()) with the accessor of the unit
// table that holds the units of that user-unit category; nothing for another.
template <class Visitor> void VisitUnitTableOf(int32_t category, Visitor visit)
{
    switch (category) {
    case USERUNIT_VOLUMEFLOW:
    case USERUNIT_MASSFLOW: visit(std::type_identity<CFactorUFlowRateAccessor>()); break;
    case USERUNIT_TEMPERATURE: visit(std::type_identity<CFactorUTemperatureAccessor>()); break;
    case USERUNIT_PRESSURE: visit(std::type_identity<CFactorUPressureAccessor>()); break;
    case USERUNIT_DENSITY: visit(std::type_identity<CFactorUDensityAccessor>()); break;
    case USERUNIT_VISCOSITY: visit(std::type_identity<CFactorUViscosityAccessor>()); break;
    default: break;
    }
}

// Calls visit(row) for every offered row in Order_ID order, up to the end or
// the first row whose ID is not positive. The answer is the open's HRESULT:
// a failure means the table could not be opened (nothing was visited).
template <class Accessor, class Visitor> HRESULT ListUnitTable(const zb::Session& session, Visitor visit)
{
    zb::Command<Accessor> command;
    const HRESULT hr = command.Open(session);
    if (FAILED(hr))
        return hr;
    // Each move clears the record first, so the end of the rows reads as ID 0.
    for (HRESULT move = command.MoveFirst(); SUCCEEDED(move) && command.ID > 0; move = command.MoveNext())
        visit(static_cast<const Accessor&>(command));
    command.Close();
    return hr;
}

// An offered unit as a list shows it: its ID and its label as the database
// formats it.
struct UnitChoice {
    int32_t id = 0;
    std::string label;
};

// The offered units of the table that accept(row) keeps, in Order_ID order;
// nothing when the table cannot be opened.
template <class Accessor, class Accept>
std::optional<std::vector<UnitChoice>> UnitChoices(CSubstanceDatabase& database, Accept accept)
{
    std::vector<UnitChoice> choices;
    const HRESULT hr = ListUnitTable<Accessor>(database.GetSession(), [&](const Accessor& row) {
        if (accept(row))
            choices.push_back({row.ID, database.FormatUnitLabel(row.Dimension)});
    });
    if (FAILED(hr))
        return std::nullopt;
    return choices;
}

template <class Accessor> std::optional<std::vector<UnitChoice>> UnitChoices(CSubstanceDatabase& database)
{
    return UnitChoices<Accessor>(database, [](const Accessor&) { return true; });
}

// Reads the row that the command text selects by the ID; false as below.
template <class Accessor>
bool ReadUnitByCommand(const zb::Session& session, const std::string& text, int32_t id, Accessor& row)
{
    row.ClearRecord();
    zb::Command<Accessor> command;
    if (FAILED(command.Open(session, text, {int64_t{id}})))
        return false;
    const bool found = SUCCEEDED(command.MoveFirst()) && command.ID == id;
    if (found)
        row = static_cast<const Accessor&>(command);
    command.Close();
    return found;
}

// Reads the offered row with that ID into row; false when the table cannot
// be opened or has no such offered row (row is then cleared).
template <class Accessor> bool ReadUnitById(const zb::Session& session, int32_t id, Accessor& row)
{
    std::string text;
    Accessor().GetCommandText(text);
    const size_t orderBy = text.find("ORDER BY");
    if (orderBy != std::string::npos)
        text.replace(orderBy, 8, "AND ID=? ORDER BY");
    return ReadUnitByCommand(session, text, id, row);
}

// The same for a row that is not offered too: a unit that the lists lack,
// which a project file may still name.
template <class Accessor> bool ReadAnyUnitById(const zb::Session& session, int32_t id, Accessor& row)
{
    std::string text;
    Accessor().GetCommandText(text);
    constexpr std::string_view kOffered = "Pelluvor=TRUE";
    const size_t offered = text.find(kOffered);
    if (offered != std::string::npos)
        text.replace(offered, kOffered.size(), "ID=?");
    return ReadUnitByCommand(session, text, id, row);
}

// The conversion of a unit row: unit index, factor, offset, the density flag
// of a kinematic viscosity unit, and the label as the database formats it.
template <class Accessor> void ApplyUnitRow(const Accessor& row, const CSubstanceDatabase& database, UnitValue& target)
{
    target.unitindex = row.ID;
    target.conversionfactor = row.Factor();
    target.conversionoffset = row.a;
    target.conversionflags = 0;
    if constexpr (std::is_same_v<Accessor, CFactorUViscosityAccessor>)
        target.conversionflags = row.MultiDensity != 0 ? 1 : 0;
    target.unitname = database.FormatUnitLabel(row.Dimension);
}
