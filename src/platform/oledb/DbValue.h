#pragma once
// A value as the database file stores it (SQLite's storage classes), used for
// the cells of a fetched row and for command parameters.
//
// Parameters are always bound, never spliced into the SQL text, so a value
// from outside cannot change what a command does.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zb {

using DbBlob = std::vector<uint8_t>;
using DbValue = std::variant<std::monostate, int64_t, double, std::string, DbBlob>;

inline bool IsNull(const DbValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// The value as a whole number: integers as they are, reals rounded to the
// nearest (halves to even), texts that hold one number and nothing else
// (blanks around it allowed, C-locale point). Nothing for NULL, BLOBs, other
// texts and reals outside the int64 range.
std::optional<int64_t> DbValueToInt64(const DbValue& value);

// The value as a double, by the same rules for texts.
std::optional<double> DbValueToDouble(const DbValue& value);

// The value as text: integers in decimal, reals in their shortest exact form,
// BLOB bytes as they are; NULL gives the empty text.
std::string DbValueToText(const DbValue& value);

}  // namespace zb
