/*
 * Builds a small Jet database for the physical-unit tests. MakeUnitsDatabase runs the unit-table
 * script, then the substance script, then any extra SQL, all in one new temporary folder, and
 * writes a data-link file beside the database. EnglishLookupText supplies a format string for each
 * lookup message id. StatusText passes it to FormatLookupStatus so a test can compare a lookup
 * status against a whole English sentence.
 */
#pragma once
// Small unit-and-substance databases written from SQL into a test folder,
// and the English status texts of the substance lookup.
#include <filesystem>
#include <string>

#include "physical/CSubstanceLookup.h"
#include "platform/oledb/TestDatabase.h"
#include "support/TestEnvironment.h"

namespace zb::test {

// Rows go in out of Order_ID and ID order, and MDB_REVISIONS out of date order, so code that reads
// these tables must sort for itself. The temperature and pressure rows named 'hidden' carry
// Pelluvor 0. The flow-rate table is created with no rows.
inline const std::string kUnitTablesScript =
    "CREATE TABLE MDB_REVISIONS (Revision TEXT, RevisionDate DATETIME);"
    "INSERT INTO MDB_REVISIONS VALUES ('R-2019', '2019-05-01'), ('R-2021', '2021-02-03'), ('R-2020', '2020-01-01');"
    "CREATE TABLE Key_MDB_Factor_UTemperature (ID INTEGER, a DOUBLE, b DOUBLE, Dimension TEXT, Pelluvor BOOLEAN,"
    " Order_ID INTEGER);"
    "INSERT INTO Key_MDB_Factor_UTemperature VALUES (2, -0.15, 1, 'K', 1, 2), (1, 273, 1, '°C', 1, 1),"
    " (3, 2297.0/9.0, 5.0/9.0, '°F', 1, 3), (9, 0, 1, 'hidden', 0, 0);"
    "CREATE TABLE Key_MDB_Factor_UPressure (ID INTEGER, a DOUBLE, Factor_UPress DOUBLE, Dimension TEXT,"
    " Pelluvor BOOLEAN, Order_ID INTEGER);"
    "INSERT INTO Key_MDB_Factor_UPressure VALUES (2, 0, 1, 'bar', 1, 1), (3, 0, 1e-5, 'Pa', 1, 2),"
    " (5, 0, 10, 'MPa', 1, 3), (8, 0, 1, 'hidden', 0, 4);"
    "CREATE TABLE Key_MDB_Factor_UViscosity (ID INTEGER, a DOUBLE, Factor_UViscosity DOUBLE, Dimension TEXT,"
    " MultiDensity BOOLEAN, Pelluvor BOOLEAN, Order_ID INTEGER);"
    "INSERT INTO Key_MDB_Factor_UViscosity VALUES (1, 0, 1, 'mPa.s', 0, 1, 1), (5, 0, 1, 'cSt', 1, 1, 2);"
    "CREATE TABLE Key_MDB_Factor_UDensity (ID INTEGER, a DOUBLE, Factor_UDensity DOUBLE, Dimension TEXT,"
    " Aggregate TEXT, Pelluvor BOOLEAN, Order_ID INTEGER);"
    "INSERT INTO Key_MDB_Factor_UDensity VALUES (29, 0, 0.001, 'kg/m³', 'LG', 1, 2),"
    " (27, 0, 1, 'kg/dm³', 'LG', 1, 1);"
    "CREATE TABLE Key_MDB_Factor_UFlowRate (ID INTEGER, a DOUBLE, Factor_UFlowRate DOUBLE, Dimension TEXT,"
    " Aggregate TEXT, FlowType TEXT, Pelluvor BOOLEAN, Order_ID INTEGER);";

// Fluids: a liquid over a 2 x 3 grid (concentration 10 and 50, 0 to 100 degC)
// that is not bilinear, a gas, and the awkward cases.
inline const std::string kSubstancesScript =
    "CREATE TABLE Mas_Language (ID INTEGER, Description TEXT);"
    "INSERT INTO Mas_Language VALUES (1, 'EN'), (2, 'DE');"
    "CREATE TABLE Mas_MDB_Medium (ID INTEGER, Description TEXT);"
    "INSERT INTO Mas_MDB_Medium VALUES (1, 'Testwater'), (2, 'Testwasser'), (3, 'Test gas'), (4, 'O''Brien''s oil'),"
    " (5, 'Holey'), (6, 'Nowhere'), (7, 'Nullvisc'), (8, 'Ghost'), (9, 'Hidden');"
    "CREATE TABLE Key_MDB_Master (ID INTEGER, FK_Medium INTEGER, FK_Language INTEGER, FK_Aggregate INTEGER,"
    " Chem_Formel TEXT, ROSH DOUBLE, MW DOUBLE, ZBT BOOLEAN);"
    "INSERT INTO Key_MDB_Master VALUES (1, 1, 1, 3, 'H2O', 1.0, 18.0, 1), (2, 2, 2, 3, 'H2O', 1.0, 18.0, 1),"
    " (3, 3, 1, 1, 'Tg', 1.4, 28.5, 1), (4, 4, 1, 6, 'Oil', 1.0, 300.0, 1), (5, 5, 1, 2, 'Ho', 1.3, 4.0, 1),"
    " (6, 6, 1, 2, 'No', 1.3, 4.0, 1), (7, 7, 1, 3, 'Nv', 1.0, 1.0, 1), (8, 8, 1, 2, 'Gh', 1.0, 1.0, 1),"
    " (9, 9, 1, 2, 'Hi', 1.0, 1.0, 0);"
    "CREATE TABLE Key_MDB_MinMaxValues_ZBT (ID INTEGER, FK_Medium INTEGER, FK_Aggregate INTEGER, MinPress DOUBLE,"
    " MaxPress DOUBLE, MinCon DOUBLE, MaxCon DOUBLE, MinTemp DOUBLE, MaxTemp DOUBLE, Table_Name TEXT);"
    "INSERT INTO Key_MDB_MinMaxValues_ZBT VALUES"
    " (1, 1, 3, 0, 0, 0, 50, 0, 100, 'T_water'), (2, 2, 3, 0, 0, 0, 50, 0, 100, 'T_water'),"
    " (3, 3, 1, 1, 10, 0, 0, -10, 90, 'T gas \"quoted\"'), (4, 4, 6, 0, 0, 0, 50, 0, 100, 'T_water'),"
    " (5, 5, 2, 1, 10, 0, 0, 0, 50, 'T_holey'), (6, 6, 2, 0, 0, 0, 0, 0, 0, 'NoSuchTable'),"
    " (7, 7, 3, 0, 0, 0, 0, 0, 100, 'T_nullvisc');"
    "CREATE TABLE T_water (gew_vol DOUBLE, temp DOUBLE, druck DOUBLE, dichte DOUBLE, viscos DOUBLE,"
    " kom_faktor DOUBLE);"
    "INSERT INTO T_water VALUES (10, 0, 1, 1000, 2, 1), (10, 50, 1, 990, 1, 1), (10, 100, 1, 960, 0.5, 1),"
    " (50, 0, 1, 1100, 4, 1), (50, 50, 1, 1080, 3, 1), (50, 100, 1, 1040, 2.5, 1);"
    "CREATE TABLE [T gas \"quoted\"] (gew_vol DOUBLE, temp DOUBLE, druck DOUBLE, dichte DOUBLE, viscos DOUBLE,"
    " kom_faktor DOUBLE);"
    "INSERT INTO [T gas \"quoted\"] VALUES (0, 0, 1, 1.2, 0.017, 0.999), (0, 0, 10, 12.5, 0.018, 0.99),"
    " (0, 100, 1, 0.9, 0.021, 1.0), (0, 100, 10, 9.0, 0.022, 0.998);"
    "CREATE TABLE T_holey (gew_vol DOUBLE, temp DOUBLE, druck DOUBLE, dichte DOUBLE, viscos DOUBLE,"
    " kom_faktor DOUBLE);"
    "INSERT INTO T_holey VALUES (0, 0, 1, 2, 0.01, 0.9), (0, 0, 10, 20, 0.02, 0.8), (0, 50, 1, 1.5, 0.03, 0.95);"
    "CREATE TABLE T_nullvisc (gew_vol DOUBLE, temp DOUBLE, druck DOUBLE, dichte DOUBLE, viscos DOUBLE,"
    " kom_faktor DOUBLE);"
    "INSERT INTO T_nullvisc VALUES (100, 0, 1, 800, 5, 1), (100, 100, 1, 700, NULL, 1), (100, 50, 1, 750, 3, 1);";

// A database from the scripts in a new folder with its data-link file;
// answers the folder, ending in '/'.
inline std::string MakeUnitsDatabase(const std::string& extraScript = {})
{
    // Each call gets its own folder, so two databases made in one test do not share files.
    const std::filesystem::path folder = MakeTempDir("units");
    // The scripts run in this order, so extraScript may insert into any table created by the two
    // scripts before it.
    CreateDatabase(folder / "Units.mdb", kUnitTablesScript + kSubstancesScript + extraScript);
    // The data-link file names the database by its bare file name, Units.mdb, which sits in the
    // same folder, and asks for read-only access.
    WriteTextFile(folder / "UNITS.udl",
                  "[oledb]\n; Everything after this line is an OLE DB initstring\n"
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Units.mdb;Mode=Read\n");
    // The trailing '/' lets callers append a file name such as "UNITS.udl" directly.
    return folder.string() + "/";
}

// The lookup's messages in English.
inline std::string EnglishLookupText(unsigned id)
{
    // Each text is a printf-style format whose placeholders FormatLookupStatus fills from the
    // status. An id not listed answers "?", so an unexpected id shows up plainly in a failed
    // comparison.
    switch (id) {
    // The '%s' receives the name of the table that could not be opened.
    case IDS_ERROR_OPEN_DB_TABLE: return "Unable to open Table '%s'.";
    case IDS_CALCULATION_DENSITY_ZERO: return "Density and viscosity must not be zero!";
    case IDS_CALCULATION_OK: return "Calculation successful";
    case IDS_CALCULATION_OK_BUT_CHECK: return "Calculation successful. But values may be inaccurate!";
    case IDS_ERROR_CONCENTRATION_OUT_OF_BOUNDS:
        // "%%" prints one percent sign, so bounds of 0 and 50 read "Min. 0.00 % to max. 50.00 %".
        return "Concentration out of the valid range.\nMin. %0.02f %% to max. %0.02f %%";
    case IDS_ERROR_NO_SUBSTANCE_FOUND: return "Unable to find desired fluid.";
    case IDS_ERROR_NO_SUBSTANCE_SELECTED: return "Please select an operating fluid.";
    case IDS_ERROR_NO_SUBSTANCE_TABLE: return "Unable to open fluid table.";
    case IDS_ERROR_NO_TEMPERATURE: return "Please enter a temperature value.";
    case IDS_ERROR_PRESSURE_OUT_OF_BOUNDS:
        // Three values fill the placeholders in order: the minimum, the maximum and the input, all
        // in bar abs.
        return "Pressure out of the valid range.\nMin. %0.02f bar abs. to max. %0.02f bar abs. (Input %0.02f bar abs.)";
    case IDS_ERROR_TEMPERATURE_OUT_OF_BOUNDS:
        // Same order as for pressure: minimum, maximum and input, in °C.
        return "Temperature out of the valid range.\nMin. %0.02f °C to max. %0.02f °C (Input %0.02f °C)";
    case IDS_ERROR_NO_PRESSURE: return "Pressure must be greater than zero.";
    default: return "?";
    }
}

// Formats a status with the English texts above, so expected strings in tests read as a user would
// see them.
inline std::string StatusText(const SubstanceLookupStatus& status)
{
    return FormatLookupStatus(status, EnglishLookupText);
}

}  // namespace zb::test
