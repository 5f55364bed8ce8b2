#pragma once
// Numbers of the project document: written as printf's "%f" and "%d" and read
// as atof and atoi read them, always with a decimal point and never touching
// the process locale. Reading never has undefined behaviour: a value beyond
// the range saturates (to the largest double, or to the int32 limits), and
// text without a number reads as 0.
#include <cstdint>
#include <string>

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

// Leading white space, an optional sign, then the longest decimal number that
// starts there; the rest is ignored.
double ParseDocumentDouble(const char* text);
// Leading white space, an optional sign and decimal digits.
std::int32_t ParseDocumentInt(const char* text);
