#pragma once
// Numbers of the project document: written as printf's "%f" and "%d", always
// with a decimal point and never touching the process locale. A double is
// read only from a text that is one finite number; an int as atoi reads it,
// saturating to the int32 limits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string FormatDocumentDouble(double value);
// As FormatDocumentDouble when that reads back as value; else the shortest
// fixed-point text that does, so that a value entered with more decimals,
// or a unit's factor, is read back as it was saved.
std::string FormatExactDocumentDouble(double value);
// A computed value (an internal value, a result's flow or limit): as
// FormatDocumentDouble when that reads back as value to 15 significant
// digits, so that the files of older versions keep their bytes; else as
// FormatExactDocumentDouble.
std::string FormatInternalDocumentDouble(double value);
std::string FormatDocumentInt(std::int32_t value);

// The number of a text that is, white space around it aside, an optional
// sign, decimal digits with at most one point and an optional exponent; a
// magnitude too small for a double reads as 0. None for any other text
// (empty, "inf", "nan", "0x1p10", "2.5kg") and for a magnitude beyond the
// largest double ("1e309"): such a text holds no number to be sized with.
std::optional<double> ParseDocumentNumber(std::string_view text);
// Leading white space, an optional sign and decimal digits.
std::int32_t ParseDocumentInt(const char* text);
