#pragma once
// The input variables of one core object, read in place by the calculation
// modules. Units: flows kg/h, densities kg/l, viscosity mPa*s, pressure bar,
// temperature degrees Celsius.
#include <cstdint>
#include <string>
#include <vector>

class ApplicationData {
public:
    ApplicationData();

    // Every field back to its default.
    void SetDefaults();

    int32_t IsLiquid = 1;  // non-zero: liquid (a set VARIANT_BOOL true arrives as -1)
    int32_t IsVolumeFlow = 0;
    int32_t IsStandardVolumeFlow = 0;
    double Qmax = 0.0;  // maximum flow, kg/h
    double QmaxTransformed = 0.0;  // maximum flow converted by the client, 0 = not given
    double rhoStandard = 0.0;  // density at 1.013 bar and 0 degrees C, kg/l
    double rhoB = 0.0;  // operating density, kg/l
    double rho = 0.0;  // density as the client sent it, kg/l
    int32_t IsRhoStandard = 1;
    double eta = 0.0;  // dynamic viscosity, mPa*s
    double p = 0.0;  // operating pressure, bar
    double T = 0.0;  // operating temperature, degrees C
    double RoSh = 0.0;  // ratio of specific heats; 1.0 is stored as 1.00001
    double MolecularWeight = 0.0;  // kg/kmol
    double kappa = 0.0;  // compressibility factor
    double QFactor = 0.0;  // size of the user's flow unit
    std::string QUnitString;
    std::string Language = "en";
    std::string ImageType = "JPG";
    std::string ImageDir;
    std::vector<std::string> DeviceFamily;
    std::vector<std::string> Materials;
    std::vector<std::string> Sizes;
    double PressureDropFactor = 1.0;  // size of the user's pressure-drop unit in bar
    std::string PressureDropUnitString = "bar";
    double VelocityFactor = 1.0;  // size of the user's velocity unit in m/s
    std::string VelocityUnitString = "m/s";
    int32_t ImageWidth = 300;
    int32_t ImageHeight = 200;
    int32_t ImageQuality = 75;
    int32_t deviceIndex = 0;  // index into DatabaseData::pDevices of the device being calculated
    int32_t curvePoints = 100;  // points of every result curve
    std::string PrivateLabel;
    int32_t MeterType = 0;  // 0 = any
};
