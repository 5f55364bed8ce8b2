#pragma once
// The process fluid with its operating values.
#include <cstdint>
#include <string>

#include "physical/UnitValue.h"

// State codes (aggregate): bit 0 liquid, bit 1 gas, bit 2 standard medium.
inline constexpr int32_t AGGREGATE_LIQUID = 1;
inline constexpr int32_t AGGREGATE_GAS = 2;
inline constexpr int32_t AGGREGATE_LIQUID_STANDARD = 5;
inline constexpr int32_t AGGREGATE_GAS_STANDARD = 6;

// Whether a number of the fluid is given: a field left empty reads as 0, a
// file's text that holds no number as NaN.
bool IsGiven(double number);

struct SubstanceData {
    std::string name;
    std::string formula;
    double concentration = 100.0;  // percent
    int32_t aggregate = 0;
    UnitValue temperature;
    // Whether a temperature was entered at all: an empty field reads as 0,
    // which is not 0 °C. A reset fluid has none.
    bool temperatureEntered = false;
    UnitValue pressure;
    // The same for the pressure: an empty gauge pressure is not 1.013 bar.
    bool pressureEntered = false;
    int32_t pressurereference = 0;  // 1 gauge, 2 absolute
    UnitValue density;
    int32_t densityreference = 0;  // 1 standard, 2 operating conditions
    UnitValue viscosity;
    double compressibilityfactor = 1.0;
    double rosh = 1.0;
    double molecularweight = 0.0;

    void Reset();
    SubstanceData& CopyFrom(const SubstanceData& source);
    // Names and formulas exactly, numbers within a thousandth (a gas number
    // not given as 0 and as NaN alike), values by UnitValue::IsEqual, codes
    // and whether a temperature and a pressure were entered exactly.
    bool IsEqual(const SubstanceData& other) const;
};
