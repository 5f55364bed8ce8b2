#pragma once
// The unit of a process value read from a project file. The file names it
// three ways: a row ID of the unit tables, a label and a conversion. A file
// of another edition may give an ID whose row here is another unit; the label
// and the conversion say which unit was meant.
#include <cstdint>

#include "physical/CSubstanceDatabase.h"
#include "physical/UnitValue.h"

// Gives value the unit that its saved label and conversion describe, in the
// table of that user-unit category: the row of its ID when that is the unit
// (any label for the rows with variant labels), else the first row with that
// label (superscripts aside) and conversion, else a user unit of that label
// and conversion (ID 0, the label marked "* "). Conversions match within the
// six decimals of older files. The numbers stay; so does the unit of a user
// unit, of an ID without a row here, and of a table that cannot be read.
void ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database);
