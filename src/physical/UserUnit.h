#pragma once
// One unit that a loaded project named but the unit tables lack.
#include <cstdint>
#include <string>

// Categories of user units, and the element names of the list's file form.
inline constexpr int32_t USERUNIT_VOLUMEFLOW = 1;
inline constexpr int32_t USERUNIT_MASSFLOW = 2;
inline constexpr int32_t USERUNIT_TEMPERATURE = 3;
inline constexpr int32_t USERUNIT_PRESSURE = 4;
inline constexpr int32_t USERUNIT_DENSITY = 5;
inline constexpr int32_t USERUNIT_VISCOSITY = 6;

struct UserUnit {
    std::string name;  // "* " and the label
    double factor = 0.0;
    double offset = 0.0;
    int32_t flags = 0;  // bit 0: multiplied by the reference density
    int32_t category = 0;  // 1..6; 0 only in the empty entry
};
