/*
 * Fills a section's fields in order: the area in m2 from D in mm, then velocity, Reynolds number
 * and dynamic pressure.
 */
#include "modules/nimbrel/PipeSection.h"

void PipeSection::CalculateArea()
{
    Area = D * D * 3.141592653589793 / (1000.0 * 1000.0 * 4.0);
}

void PipeSection::CalculateVelocity(double q)
{
    Velocity = q / Area;
}

void PipeSection::CalculateReynolds(double rho, double eta)
{
    Reynolds = rho * Velocity * D / eta;
}

void PipeSection::CalculateDynamicPressure(double rho)
{
    DynamicPressure = 0.5 * rho * Velocity * Velocity;
}
