#pragma once
// The unit of a process value read from a project file. The file names it
// three ways: a row ID of the unit tables, a label and a conversion. A file
// of another edition may give an ID whose row here is another unit, and a
// damaged file a conversion that is no number; the names that agree say
// which unit was meant, and the internal value saved with the number says
// whether a conversion that differs from theirs was the one it was sized in.
#include <cstdint>
#include <functional>

#include "physical/CSubstanceDatabase.h"
#include "physical/UnitValue.h"

// The internal value that the saved number has in a unit, as the project
// reckons it from its other values (a gauge pressure made absolute, a volume
// flow times its density).
using SavedInternalValue = std::function<double(const UnitValue& unit)>;

// Gives value the unit that its saved ID, label and conversion name, in the
// units of that user-unit category (a mass flow's list has no volume units,
// a volume flow's no mass units), keeping the numbers:
// - the row of its ID when the label (superscripts aside) names that row
//   too, or the conversion does for a row with variant labels; a conversion
//   that cannot be read takes the row, and so does another one when the row
//   gives the internal value saved (internalIn of the row);
// - else the first row with that label and conversion (also for an ID that
//   names no row);
// - else, for a conversion that cannot be read, the first row with that
//   label, or no unit at all (ID 0, no label, factor 0);
// - else no unit at all where the label names a unit of another quantity
//   (a volume unit on a mass flow, a temperature unit on a density);
// - else a user unit of that label and conversion (ID 0, the label marked
//   "* ") where the ID names a row.
// A user unit stays as saved, as does the unit of an ID without a row here
// and of a table that cannot be read; the unit of a row that the lists lack
// stays too, with its row's own conversion where its label and conversion
// are the row's. Conversions match within the six
// decimals of older files; a value taken in a row converts with the row's
// own conversion from then on, for sizing and results too. False when the number cannot be read in the unit
// given: its conversion cannot be read and no row took its place, its label
// names a unit of another quantity, or its ID and label name a row whose
// conversion it contradicts and whose internal value differs from the one
// saved.
bool ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database,
                      const SavedInternalValue& internalIn);
