#pragma once
// Standard conditions of a gas, 1.013 bar absolute and 0 degrees Celsius, and
// the density conversion between them and the operating conditions, shared by
// the program's data page and the core's sizing run.

namespace zb {

inline constexpr double kStandardPressure = 1.013;  // bar absolute; also the gauge pressure's offset
inline constexpr double kZeroCelsius = 273.0;  // K: temperatures are held in degrees Celsius plus this

// The ideal-gas density at pressure (bar absolute) and temperature (K) of a
// gas with the given density at standard conditions, divided by its
// compressibility factor. The divisors are not guarded: a temperature,
// compressibility factor or pressure of 0 gives an infinite (or undefined)
// density.
inline double StandardToOperatingDensity(double density, double pressure, double temperature, double compressibility)
{
    return density * (pressure / kStandardPressure) * (kZeroCelsius / temperature) * (1.0 / compressibility);
}

// The inverse of StandardToOperatingDensity.
inline double OperatingToStandardDensity(double density, double pressure, double temperature, double compressibility)
{
    return density * (kStandardPressure / pressure) * (temperature / kZeroCelsius) * compressibility;
}

}  // namespace zb
