#pragma once
// One section of a Nimbrel meter's flow path for one flow. Each operation
// fills one field from the ones before; a new section has every field -1.
struct PipeSection {
    explicit PipeSection(double diameterMm) : D(diameterMm) { }

    void CalculateArea();
    // q: volume flow through the section, m3/s.
    void CalculateVelocity(double q);
    // rho in kg/m3, eta in mPa*s (with D in mm the number is that of m and Pa*s).
    void CalculateReynolds(double rho, double eta);
    void CalculateDynamicPressure(double rho);

    double D = -1.0;  // mm
    double Area = -1.0;  // m2
    double Velocity = -1.0;  // m/s
    double Reynolds = -1.0;
    double DynamicPressure = -1.0;  // Pa
};
