#pragma once
// The unit of a process value read from a project file. The file names it
// three ways: a row ID of the unit tables, a label and a conversion. A file
// of another edition may give an ID whose row here is another unit, and a
// damaged file a conversion that is no number; the names that agree say
// which unit was meant.
#include <cstdint>

#include "physical/CSubstanceDatabase.h"
#include "physical/UnitValue.h"

// Gives value the unit that its saved ID, label and conversion name, in the
// table of that user-unit category, keeping the numbers:
// - the row of its ID when the label (superscripts aside) names that row
//   too, whatever the conversion; a row with variant labels also under
//   another label with its own conversion;
// - else the first row with that label and conversion (also for an ID that
//   names no row);
// - else, for a conversion that cannot be read, the first row with that
//   label, or no unit at all (ID 0, no label, factor 0);
// - else a user unit of that label and conversion (ID 0, the label marked
//   "* ") where the ID names a row.
// A user unit stays as saved, as does the unit of an ID without a row here
// and of a table that cannot be read. Conversions match within the six
// decimals of older files. False when the number cannot be read in the unit
// given: its conversion cannot be read and no row took its place.
bool ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database);
