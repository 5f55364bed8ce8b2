/*
 * Supplies the SQL script for the test device database and a helper that writes it to a file
 * through CreateDatabase. The script creates each table the device database accessors read. It
 * also adds one data table named through ZBT_DATA_TABLES and a revision history whose newest entry
 * carries the caller's version. Tests pass extra statements to WriteDeviceDatabase to drop tables,
 * rename columns or alter rows after the tables exist.
 */
#pragma once
// A small device database with a couple of rows per table and the edge cases
// the accessors must handle, written into a test folder.
#include <filesystem>
#include <string>

#include "platform/oledb/TestDatabase.h"

namespace zb::test {

// 80 characters.
inline const std::string kLongString =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_+*#!?=";

inline std::string DeviceDatabaseScript(const std::string& version)
{
    // Several tables get their rows out of key order (DeviceId 2 before 1, BendNo 2 before 1,
    // DualBentId 2 before 1, ModuleId 3 before 1, meter type Id 2 before 1), so tests can tell
    // sorted results from insertion order. In ZBT_STRINGS the doubled C++ backslashes leave single
    // backslashes in the SQL literal, which keeps them as written, so id 2 stores its escape
    // sequences as plain text. Id 2 also has an empty German value, and id 3 only a German one.
    // TBL_MOODY follows the lookup layout, with x values 1000 and 2000 in its first row.
    return "CREATE TABLE ZBT_DEVICE_DATA (DeviceId INTEGER, MeterType INTEGER, Sortorder SMALLINT, TALVEN TEXT,"
           " Harbinova TEXT, Quillamonte TEXT, MaterialId INTEGER, PipeSize TEXT, FlowPipeLength DOUBLE,"
           " FlowPipeDiameter DOUBLE, BaseError_Liquid DOUBLE, BaseError_Gaseous DOUBLE, NominalError DOUBLE,"
           " Temp_min DOUBLE, Temp_max DOUBLE, Press_max DOUBLE, Flow_min DOUBLE, Flow_nom DOUBLE, Flow_max DOUBLE,"
           " Density_max DOUBLE, ExtraDataId INTEGER, ModuleId INTEGER);"
           "INSERT INTO ZBT_DEVICE_DATA VALUES (2, 1, 20, 'TCM 150', 'HB 150', 'n.a.', 1, 'DN150A', 300, 40,"
           " 0.1, 0.5, 0.15, -50, 180, 100, 100, 50000, 100000, 2, 1, 1);"
           "INSERT INTO ZBT_DEVICE_DATA VALUES (1, 1, 10, 'TCM 025', 'HB 025', 'QM 025', 1, 'DN25', 120, 8,"
           " 0.1, 0.5, 0.15, -50, 180, 100, 10, 5000, 10000, 2, 1, 1);"
           "CREATE TABLE ZBT_BEND_DATA (BendId INTEGER, BendNo INTEGER, DeflectionAngle DOUBLE, Radius DOUBLE,"
           " Diameter DOUBLE, OutletLength DOUBLE);"
           "INSERT INTO ZBT_BEND_DATA VALUES (1, 2, 180, 30, 4, 20), (1, 1, 90, 25, 4, 10);"
           "CREATE TABLE ZBT_DATA_DUALBENT (DualBentId INTEGER, KGas DOUBLE, KWater DOUBLE, FactorA DOUBLE,"
           " FactorB DOUBLE, FactorC DOUBLE, MultiplyKWater YESNO);"
           "INSERT INTO ZBT_DATA_DUALBENT VALUES (2, 1.2, 1.1, 0.1, 0.2, 0.3, 0), (1, 1.5, 1.4, 0.4, 0.5, 0.6, 1);"
           "CREATE TABLE ZBT_DATA_SPLITTUBE (SplitTubeId INTEGER, SplitterKs DOUBLE);"
           "INSERT INTO ZBT_DATA_SPLITTUBE VALUES (1, 0.8);"
           "CREATE TABLE ZBT_CALCULATION_MODULES (ModuleId INTEGER, ClassId TEXT, ModuleName TEXT);"
           "INSERT INTO ZBT_CALCULATION_MODULES VALUES (3, '{D8733753-7EA2-4291-93AC-3017134ACF51}',"
           " 'Zentrobalt_DualBentTube'), (1, '{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}', 'Zentrobalt_SplitTube');"
           // The design puts Language last; the command still reads it first.
           "CREATE TABLE ZBT_MATERIALS (MaterialId INTEGER, MaterialName TEXT, Language TEXT);"
           "INSERT INTO ZBT_MATERIALS VALUES (7, 'Stainless steel', 'en'), (7, 'Edelstahl', 'de');"
           "CREATE TABLE ZBT_DATA_TABLES (TableName TEXT, InternalName TEXT);"
           "INSERT INTO ZBT_DATA_TABLES VALUES ('TBL_MOODY', 'MoodyChart');"
           "CREATE TABLE TBL_MOODY (y DOUBLE, [001] DOUBLE, [002] DOUBLE);"
           "INSERT INTO TBL_MOODY VALUES (0, 1000, 2000), (0.001, 0.05, 0.04);"
           "CREATE TABLE ZBT_STRINGS (StringId INTEGER, Language TEXT, StringValue TEXT);"
           "INSERT INTO ZBT_STRINGS VALUES (1, 'en', 'Pressure drop'), (1, 'de', 'Druckverlust'),"
           " (2, 'en', 'Line one\\nLine two\\tend\\rx \\path'), (2, 'de', ''), (3, 'de', 'Nur deutsch'),"
           " (4, 'en', '" +
        kLongString +
        "');"
        "CREATE TABLE ZBT_LANGUAGES (LanguageId TEXT, LanguageName TEXT);"
        "INSERT INTO ZBT_LANGUAGES VALUES ('en', 'English'), ('de', 'Deutsch');"
        "CREATE TABLE ZBT_DATA_CORVELLA (DataId INTEGER, NumTubes INTEGER, WaterMass DOUBLE,"
        " CorrectionFactor DOUBLE, LiquidZeroStabilityMargin DOUBLE, ZeroStability DOUBLE);"
        "INSERT INTO ZBT_DATA_CORVELLA VALUES (1, 2, 0.5, 1.01, 0.1, 0.01);"
        "CREATE TABLE ZBT_DATA_NIMBREL (DataId INTEGER, IOPipeDiameter DOUBLE, IOPipeLength DOUBLE,"
        " InternalBendDiameter DOUBLE, InletStraightPipe DOUBLE, InletSpacing DOUBLE, Bend1Radius DOUBLE,"
        " Bend1Angle DOUBLE, VertDistance DOUBLE, ReductionLossCoef DOUBLE, ExpansionLossCoef DOUBLE,"
        " FirstBendLossCoef DOUBLE, MainBendLossCoef DOUBLE);"
        "INSERT INTO ZBT_DATA_NIMBREL VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);"
        "CREATE TABLE ZBT_DATA_TESSALINE (DataId INTEGER, InletLength DOUBLE, StraightSection DOUBLE,"
        " Kb1 DOUBLE, Kb2 DOUBLE, Cf1 DOUBLE, Cbb DOUBLE, CalculatedLossCoeff DOUBLE, Qf_a DOUBLE, Qf_b DOUBLE,"
        " a DOUBLE, b DOUBLE, c DOUBLE, d DOUBLE);"
        "INSERT INTO ZBT_DATA_TESSALINE VALUES (1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);"
        "CREATE TABLE ZBT_METER_TYPES (Id INTEGER, TALVEN TEXT, Harbinova TEXT, Quillamonte TEXT,"
        " Sortorder SMALLINT);"
        "INSERT INTO ZBT_METER_TYPES VALUES (2, 'Low flow', 'HB Micro', 'QM Micro', 2),"
        " (1, 'Process', 'HB Process', 'QM Process', 1);"
        "CREATE TABLE ZBT_REVISION_HISTORY (Version TEXT, [Date] DATETIME);"
        "INSERT INTO ZBT_REVISION_HISTORY VALUES ('" +
        version + "', '2021-06-30'), ('0.9', '2020-01-01');";
}

// Writes the database file; `changes` runs afterwards to break or vary it.
inline void WriteDeviceDatabase(const std::filesystem::path& file, const std::string& version = "1.1",
                                const std::string& changes = "")
{
    // changes is appended to the end of the script text, so its statements come after every table
    // has been created and filled.
    CreateDatabase(file, DeviceDatabaseScript(version) + changes);
}

}  // namespace zb::test
