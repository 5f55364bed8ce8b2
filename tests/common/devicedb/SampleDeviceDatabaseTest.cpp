// The sample device database as the core and the main program read it: every
// command text runs, keys resolve, and the catalogue's values are usable.
#include "common/devicedb/SampleDatabaseTest.h"
#include "platform/com/Guid.h"
#include "platform/text/AsciiCase.h"

#include <sqlite3.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zb::test {
namespace {

using SampleDeviceDatabase = SampleDatabaseTest;
using ::testing::ElementsAre;

// Wraps text in single quotes for a POSIX shell. Each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's turns into 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the sqlite3 program and answers what it printed.
std::string RunSqliteProgram(const std::filesystem::path& database, const std::string& sql)
{
    // The path and the SQL each become a single shell word; 2>&1 folds error messages into the
    // output, so a failing sqlite3 shows up as text other than the expected answer.
    const std::string command =
        "sqlite3 -readonly " + ShellQuoted(database.string()) + " " + ShellQuoted(sql) + " 2>&1";
    std::string output;
    // If popen fails, the output stays empty, which the integrity check then rejects.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        // fgets reads at most 255 characters per call; a longer line arrives in several pieces,
        // all appended in order.
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

TEST_F(SampleDeviceDatabase, PassesTheIntegrityCheckOfTheSqliteProgram)
{
    // The whole output must be exactly the single line ok, so any extra message fails.
    EXPECT_EQ(RunSqliteProgram(DatabasePath(), "PRAGMA integrity_check;"), "ok\n");
}

TEST_F(SampleDeviceDatabase, DataLinkFileNamesTheDatabaseBesideIt)
{
    // The data link file is read from the program folder, beside the database.
    std::ifstream file(BinDir() / "ZBTDB.udl");
    ASSERT_TRUE(file) << "ZBTDB.udl is missing beside the database";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // ElementsAre demands exactly three lines in this order; the third need only contain the Data
    // Source part, which names the database by its bare file name.
    EXPECT_THAT(lines,
                ElementsAre("[oledb]", "; Everything after this line is an OLE DB initstring",
                            ::testing::HasSubstr(";Data Source=ZBTDB.mdb;")));
}

// Every command that the accessors, the version query and the main program's
// own queries run, with the storage class of each result column: I integer,
// R 8-byte float, T text, B yes/no stored as 1 or 0.
TEST_F(SampleDeviceDatabase, CommandTextsAnswerRowsOfTheirColumnTypes)
{
    // types holds one letter per selected column, in column order, so its length must equal the
    // column count.
    struct Command {
        const char* sql;
        const char* types;
    };
    // The last three entries look up fixed keys, among them DeviceId 101 and StringId 3 in German,
    // so those rows must exist in the sample database.
    const Command commands[] = {
        {"SELECT DeviceId, MeterType, Sortorder, TALVEN, Harbinova, Quillamonte, MaterialId, PipeSize, "
         "FlowPipeLength, FlowPipeDiameter, BaseError_Liquid, BaseError_Gaseous, NominalError, Temp_min, "
         "Temp_max, Press_max, Flow_min, Flow_nom, Flow_max, Density_max, ExtraDataId, ModuleId "
         "FROM ZBT_DEVICE_DATA ORDER BY Sortorder ASC",
         "IIITTTITRRRRRRRRRRRRII"},
        {"SELECT BendId, BendNo, DeflectionAngle, Radius, Diameter, OutletLength FROM ZBT_BEND_DATA "
         "ORDER BY BendId, BendNo",
         "IIRRRR"},
        {"SELECT DualBentId, KGas, KWater, FactorA, FactorB, FactorC, MultiplyKWater FROM ZBT_DATA_DUALBENT "
         "ORDER BY DualBentId",
         "IRRRRRB"},
        {"SELECT SplitTubeId, SplitterKs FROM ZBT_DATA_SPLITTUBE ORDER BY SplitTubeId", "IR"},
        {"SELECT ModuleId, ClassId, ModuleName FROM ZBT_CALCULATION_MODULES", "ITT"},
        {"SELECT [Language], [MaterialId], [MaterialName] FROM [ZBT_MATERIALS]", "TIT"},
        {"SELECT TableName, InternalName FROM ZBT_DATA_TABLES", "TT"},
        {"SELECT StringId, [Language], StringValue FROM ZBT_STRINGS", "ITT"},
        {"SELECT LanguageId, LanguageName FROM ZBT_LANGUAGES", "TT"},
        {"SELECT DataId, NumTubes, WaterMass, CorrectionFactor, LiquidZeroStabilityMargin, ZeroStability "
         "FROM ZBT_DATA_CORVELLA ORDER BY DataId",
         "IIRRRR"},
        {"SELECT DataId, IOPipeDiameter, IOPipeLength, InternalBendDiameter, InletStraightPipe, InletSpacing, "
         "Bend1Radius, Bend1Angle, VertDistance, ReductionLossCoef, ExpansionLossCoef, FirstBendLossCoef, "
         "MainBendLossCoef FROM ZBT_DATA_NIMBREL ORDER BY DataId",
         "IRRRRRRRRRRRR"},
        {"SELECT DataId, InletLength, StraightSection, Kb1, Kb2, Cf1, Cbb, CalculatedLossCoeff, Qf_a, Qf_b, "
         "a, b, c, d FROM ZBT_DATA_TESSALINE ORDER BY DataId",
         "IRRRRRRRRRRRRR"},
        {"SELECT [Id], [TALVEN], [Harbinova], [Quillamonte], [Sortorder] FROM [ZBT_METER_TYPES] "
         "ORDER BY [Sortorder] ASC",
         "ITTTI"},
        {"SELECT [Version] FROM [ZBT_REVISION_HISTORY] ORDER BY [Date] DESC", "T"},
        {"SELECT * FROM ZBT_STRINGS WHERE StringId = 3 AND Language = 'de'", "ITT"},
        {"SELECT MaterialId, MaterialName FROM ZBT_MATERIALS WHERE [Language]='en' ORDER BY MaterialId", "IT"},
        {"SELECT BaseError_Liquid, BaseError_Gaseous, NominalError  FROM ZBT_DEVICE_DATA WHERE DeviceId=101", "RRR"},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.sql);
        SqlResult result;
        // Any exception from Query becomes a fatal failure, and the trace names the command.
        ASSERT_NO_THROW(result = Query(command.sql));
        ASSERT_EQ(result.columns.size(), std::strlen(command.types));
        // An empty result would leave the type checks with nothing to test, so every command must
        // return rows.
        ASSERT_FALSE(result.rows.empty());
        for (const auto& row : result.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                const SqlValue& value = row[c];
                // Each value is checked against the storage class sqlite reports for it, not the
                // column's declared type, so a number stored as text fails here.
                switch (command.types[c]) {
                case 'I': EXPECT_EQ(value.type, SQLITE_INTEGER) << result.columns[c]; break;
                case 'R': EXPECT_EQ(value.type, SQLITE_FLOAT) << result.columns[c]; break;
                case 'T': EXPECT_EQ(value.type, SQLITE_TEXT) << result.columns[c]; break;
                case 'B':
                    EXPECT_EQ(value.type, SQLITE_INTEGER) << result.columns[c];
                    // B columns must store only 0 or 1; the accessor test shows them read back as
                    // 0 and -1.
                    EXPECT_TRUE(value.integer == 0 || value.integer == 1) << result.columns[c];
                    break;
                }
            }
        }
    }
}

// The core stops reading a table at the first key below 1, and looks rows up
// by their keys, so keys are positive and unique.
TEST_F(SampleDeviceDatabase, KeysArePositiveAndUnique)
{
    struct Key {
        const char* table;
        const char* columns;
        const char* positive;  // condition that every row must meet
    };
    const Key keys[] = {
        {"ZBT_DEVICE_DATA", "DeviceId", "DeviceId >= 1"},
        {"ZBT_DEVICE_DATA", "Sortorder", "Sortorder BETWEEN 1 AND 32767"},
        {"ZBT_BEND_DATA", "BendId, BendNo", "BendId >= 1"},
        {"ZBT_DATA_DUALBENT", "DualBentId", "DualBentId >= 1"},
        {"ZBT_DATA_SPLITTUBE", "SplitTubeId", "SplitTubeId >= 1"},
        {"ZBT_CALCULATION_MODULES", "ModuleId", "ModuleId >= 1"},
        {"ZBT_MATERIALS", "MaterialId, Language", "MaterialId >= 1"},
        {"ZBT_DATA_TABLES", "TableName", "TableName <> ''"},
        {"ZBT_DATA_TABLES", "InternalName", "InternalName <> ''"},
        {"ZBT_STRINGS", "StringId, Language", "StringId >= 1"},
        {"ZBT_LANGUAGES", "LanguageId", "LanguageId <> ''"},
        {"ZBT_DATA_CORVELLA", "DataId", "DataId >= 1"},
        {"ZBT_DATA_NIMBREL", "DataId", "DataId >= 1"},
        {"ZBT_DATA_TESSALINE", "DataId", "DataId >= 1"},
        {"ZBT_METER_TYPES", "Id", "Id >= 1"},
        {"ZBT_METER_TYPES", "Sortorder", "Sortorder BETWEEN 1 AND 32767"},
        {"ZBT_REVISION_HISTORY", "Date", "Date <> ''"},
    };
    // Two counts per entry: rows that break the condition, and groups of the key columns holding
    // more than one row. Both must be zero.
    for (const Key& key : keys) {
        SCOPED_TRACE(std::string(key.table) + " " + key.columns);
        EXPECT_EQ(Scalar(std::string("SELECT count(*) FROM ") + key.table + " WHERE NOT (" + key.positive + ")"), 0);
        // Grouping by several columns, as for BendId, BendNo, makes only the combination unique,
        // so one BendId may carry many bends.
        EXPECT_EQ(Scalar(std::string("SELECT count(*) FROM (SELECT 1 FROM ") + key.table + " GROUP BY " + key.columns +
                         " HAVING count(*) > 1)"),
                  0);
    }
}

TEST_F(SampleDeviceDatabase, DevicesReferToExistingRows)
{
    // NOT EXISTS counts devices whose MeterType has no row in ZBT_METER_TYPES.
    EXPECT_EQ(Scalar("SELECT count(*) FROM ZBT_DEVICE_DATA d WHERE NOT EXISTS "
                     "(SELECT 1 FROM ZBT_METER_TYPES t WHERE t.Id = d.MeterType)"),
              0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM ZBT_DEVICE_DATA d WHERE NOT EXISTS "
                     "(SELECT 1 FROM ZBT_CALCULATION_MODULES m WHERE m.ModuleId = d.ModuleId)"),
              0);
    // A material name in every language the database serves.
    EXPECT_EQ(Scalar("SELECT count(*) FROM ZBT_DEVICE_DATA d, ZBT_LANGUAGES l WHERE NOT EXISTS "
                     "(SELECT 1 FROM ZBT_MATERIALS m WHERE m.MaterialId = d.MaterialId "
                     "AND m.Language = l.LanguageId)"),
              0);
    // kFamilyTables lists every family, including the straight-tube one whose table is null.
    for (const FamilyTable& family : kFamilyTables) {
        SCOPED_TRACE(family.moduleName);
        // The join limits devices to those whose module carries this family's name; the WHERE
        // clause is left open so AND conditions can follow.
        const std::string ofFamily = std::string("FROM ZBT_DEVICE_DATA d JOIN ZBT_CALCULATION_MODULES m ") +
            "ON m.ModuleId = d.ModuleId WHERE m.ModuleName = '" + family.moduleName + "'";
        // Each family must hold at least three devices in the sample.
        EXPECT_GE(Scalar("SELECT count(*) " + ofFamily), 3) << "the family has too few devices";
        // The straight-tube family has no table and skips the key check; for the others, each
        // ExtraDataId must match a row's key column.
        if (family.table) {
            EXPECT_EQ(Scalar("SELECT count(*) " + ofFamily + " AND NOT EXISTS (SELECT 1 FROM " + family.table +
                             " f WHERE f." + family.key + " = d.ExtraDataId)"),
                      0);
        }
    }
}

// The bend loss combines bends pairwise in BendNo order, so every low-flow
// device needs at least two bends numbered 1 to n.
TEST_F(SampleDeviceDatabase, LowFlowDevicesHaveBendsNumberedOneToN)
{
    // LEFT JOIN keeps a low-flow device without bends in the result: count(b.BendNo) then gives 0,
    // so the device fails the n >= 2 check rather than disappearing.
    const SqlResult bends =
        Query("SELECT d.DeviceId, count(b.BendNo) AS n, min(b.BendNo) AS first, max(b.BendNo) AS last, "
              "count(DISTINCT b.BendNo) AS distinctNumbers, min(b.Diameter) AS diameter, min(b.Radius) AS radius, "
              "min(b.DeflectionAngle) AS angle, min(b.OutletLength) AS outlet "
              "FROM ZBT_DEVICE_DATA d JOIN ZBT_CALCULATION_MODULES m ON m.ModuleId = d.ModuleId "
              "LEFT JOIN ZBT_BEND_DATA b ON b.BendId = d.ExtraDataId "
              "WHERE m.ModuleName = 'Zentrobalt_LowFlow' GROUP BY d.DeviceId");
    ASSERT_FALSE(bends.rows.empty());
    for (size_t r = 0; r < bends.rows.size(); ++r) {
        SCOPED_TRACE("device " + bends.Text(r, "DeviceId"));
        // Together the checks force the numbers to be exactly 1..n: n distinct values from 1 to n
        // leave no gap and no repeat. Bends 1, 2, 4 give n 3 and last 4, and fail.
        const double n = bends.Number(r, "n");
        EXPECT_GE(n, 2);
        EXPECT_EQ(bends.Number(r, "first"), 1);
        EXPECT_EQ(bends.Number(r, "last"), n);
        EXPECT_EQ(bends.Number(r, "distinctNumbers"), n);
        // Taking min over the bends means a single bend with a zero or negative dimension fails
        // the device; only the outlet length may be zero.
        EXPECT_GT(bends.Number(r, "diameter"), 0);
        EXPECT_GT(bends.Number(r, "radius"), 0);
        EXPECT_GT(bends.Number(r, "angle"), 0);
        EXPECT_GE(bends.Number(r, "outlet"), 0);
    }
}

TEST_F(SampleDeviceDatabase, ModulesListTheSevenFamiliesWithTheirClassIdentifiers)
{
    const SqlResult modules = Query("SELECT ModuleId, ClassId, ModuleName FROM ZBT_CALCULATION_MODULES");
    // Listed in the table's own order, since the query has no ORDER BY and row r is compared with
    // entry r.
    const std::pair<const char*, const char*> expected[] = {
        {"Zentrobalt_SplitTube", "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}"},
        {"Zentrobalt_Corvella", "{8D0A9599-E719-40B2-BDD9-7E3182B8F12B}"},
        {"Zentrobalt_DualBentTube", "{D8733753-7EA2-4291-93AC-3017134ACF51}"},
        {"Zentrobalt_LowFlow", "{5E7DCDE8-CBC7-45B8-A3D7-BAC3720C6937}"},
        {"Zentrobalt_Tessaline", "{5C3B27AA-EF1F-4E26-897A-FA0B0ED540B8}"},
        {"Zentrobalt_Nimbrel", "{E82A36D9-7D6F-4D70-BA44-2A68DCB1953A}"},
        {"Zentrobalt_StraightTube", "{4B280186-9BEB-4636-BA77-3B96D301E5CD}"},
    };
    // Exactly seven modules, one per entry of kFamilyTables.
    ASSERT_EQ(modules.rows.size(), std::size(expected));
    for (size_t r = 0; r < modules.rows.size(); ++r) {
        EXPECT_EQ(modules.Text(r, "ModuleName"), expected[r].first);
        GUID guid{};
        // The ClassId must parse as a GUID, and the parsed value formatted again must give the
        // listed text exactly, so the stored text must already be in the form GuidToString writes.
        ASSERT_TRUE(zb::GuidFromString(modules.Text(r, "ClassId"), guid)) << modules.Text(r, "ClassId");
        EXPECT_EQ(zb::GuidToString(guid), expected[r].second);
    }
}

TEST_F(SampleDeviceDatabase, DeviceRangesAndLimitsArePlausible)
{
    const SqlResult devices = Query("SELECT * FROM ZBT_DEVICE_DATA");
    // At least 60 devices are required; the checks below apply row by row.
    ASSERT_GE(devices.rows.size(), 60u);
    for (size_t r = 0; r < devices.rows.size(); ++r) {
        SCOPED_TRACE(devices.Text(r, "TALVEN"));
        const auto number = [&](const char* column) { return devices.Number(r, column); };
        EXPECT_GT(number("Flow_min"), 0);
        // Flow_min < Flow_nom < Flow_max holds strictly, so no device has a single-point flow
        // range.
        EXPECT_LT(number("Flow_min"), number("Flow_nom"));
        EXPECT_LT(number("Flow_nom"), number("Flow_max"));
        EXPECT_LT(number("Temp_min"), number("Temp_max"));
        EXPECT_GT(number("Press_max"), 0);
        EXPECT_GT(number("Density_max"), 0);
        EXPECT_GT(number("FlowPipeDiameter"), 0);
        // The flow pipe must be longer than its diameter; both values come from the same row.
        EXPECT_GT(number("FlowPipeLength"), number("FlowPipeDiameter"));
        EXPECT_GT(number("BaseError_Liquid"), 0);
        EXPECT_GT(number("BaseError_Gaseous"), 0);
        EXPECT_GE(number("NominalError"), 0);
        // PipeSize must fit the five characters the device accessor keeps; the accessor test shows
        // DN150A coming back as DN150.
        EXPECT_LE(devices.Text(r, "PipeSize").size(), 5u);
    }
}

// Water (20 degC) as real meters are rated: at the maximum flow its dynamic
// pressure stays below 1 bar, so no contraction cavitates, and the nominal
// flow does not sit where the friction law switches (Reynolds 2000 to 4000).
TEST_F(SampleDeviceDatabase, WaterRatingsStayBelowOneBarAndOutsideTheFrictionSwitch)
{
    // Tubes multiplies the cross-section below: 1 for the low-flow and straight-tube modules, the
    // family row's NumTubes for Corvella, and 2 for every other module.
    const SqlResult devices = Query(
        "SELECT d.TALVEN, d.FlowPipeDiameter, d.Flow_nom, d.Flow_max, "
        "CASE m.ModuleName WHEN 'Zentrobalt_LowFlow' THEN 1 WHEN 'Zentrobalt_StraightTube' THEN 1 "
        "WHEN 'Zentrobalt_Corvella' THEN (SELECT NumTubes FROM ZBT_DATA_CORVELLA c WHERE c.DataId = d.ExtraDataId) "
        "ELSE 2 END AS Tubes "
        "FROM ZBT_DEVICE_DATA d JOIN ZBT_CALCULATION_MODULES m ON m.ModuleId = d.ModuleId");
    ASSERT_GE(devices.rows.size(), 60u);
    constexpr double kDensity = 998.2;  // kg/m3
    constexpr double kViscosity = 1.002e-3;  // Pa s
    for (size_t r = 0; r < devices.rows.size(); ++r) {
        SCOPED_TRACE(devices.Text(r, "TALVEN"));
        // FlowPipeDiameter is divided by 1000 to give metres, the unit the SI constants above
        // need.
        const double diameter = devices.Number(r, "FlowPipeDiameter") / 1000.0;
        const double area = 3.141592653589793 / 4.0 * diameter * diameter * devices.Number(r, "Tubes");
        // Converts kg/h to m/s: divide by 3600 for kg/s, by the density for m3/s, and by the total
        // area for the mean velocity.
        const auto velocity = [&](double flow) { return flow / 3600.0 / kDensity / area; };
        const double fastest = velocity(devices.Number(r, "Flow_max"));
        // Dynamic pressure 0.5*rho*v^2 in Pa is compared with 1e5 Pa. For a single 40 mm tube
        // (area 0.001257 m2), a Flow_max of 20000 kg/h gives 4.43 m/s and about 9.8e3 Pa.
        EXPECT_LT(0.5 * kDensity * fastest * fastest, 1.0e5) << fastest << " m/s";
        // Reynolds number rho*v*d/mu at the nominal flow, using one tube's diameter. The same 40
        // mm tube at 1000 kg/h runs at 0.22 m/s, giving about 8800, above the band.
        const double reynolds = kDensity * velocity(devices.Number(r, "Flow_nom")) * diameter / kViscosity;
        EXPECT_TRUE(reynolds < 2000.0 || reynolds > 4000.0) << "Reynolds " << reynolds;
    }
}

// Names are matched against model patterns and shown under their label; the
// fields hold 50 bytes, "n.a." hides a device under a label, and "?" or "*"
// would act as wildcards in the pattern comparison.
TEST_F(SampleDeviceDatabase, DeviceNamesFitTheirFieldsAndAreUniquePerLabel)
{
    // The same rules are checked for each of the three name columns in turn; the alias name lets
    // Text read whichever column is selected.
    for (const char* label : {"TALVEN", "Harbinova", "Quillamonte"}) {
        SCOPED_TRACE(label);
        const SqlResult names = Query(std::string("SELECT ") + label + " AS name FROM ZBT_DEVICE_DATA");
        std::set<std::string> seen;
        for (size_t r = 0; r < names.rows.size(); ++r) {
            const std::string& name = names.Text(r, "name");
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), 50u) << name;
            // Neither ? nor * may appear anywhere in a name.
            EXPECT_EQ(name.find_first_of("?*"), std::string::npos) << name;
            // Only n.a. is exempt from the uniqueness check; every other name may occur once per
            // column.
            if (name != "n.a.") {
                EXPECT_TRUE(seen.insert(name).second) << name << " appears twice";
            }
        }
        // A column holding only n.a. would leave the set empty and fail here.
        EXPECT_FALSE(seen.empty());
    }
    // Every device must carry a real TALVEN name.
    EXPECT_EQ(Scalar("SELECT count(*) FROM ZBT_DEVICE_DATA WHERE TALVEN = 'n.a.'"), 0);
}

// The core finds a material by comparing lower-cased names only over their
// common length, so no name may begin another of the same language.
TEST_F(SampleDeviceDatabase, MaterialNamesDoNotMatchOneAnother)
{
    const SqlResult materials = Query("SELECT Language, MaterialName FROM ZBT_MATERIALS");
    std::map<std::string, std::vector<std::string>> namesByLanguage;
    for (size_t r = 0; r < materials.rows.size(); ++r)
        namesByLanguage[materials.Text(r, "Language")].push_back(zb::AsciiToLower(materials.Text(r, "MaterialName")));
    // Exactly two languages carry material names.
    ASSERT_EQ(namesByLanguage.size(), 2u);
    for (const auto& [language, names] : namesByLanguage) {
        EXPECT_GE(names.size(), 3u) << language;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i].find_first_of("?*"), std::string::npos) << names[i];
            for (size_t j = 0; j < names.size(); ++j) {
                if (i != j) {
                    // rfind(x, 0) == 0 is a starts-with test, so brass would fail against brass
                    // alloy. Equal names fail as well, since each begins the other; i == j is
                    // skipped for that reason.
                    EXPECT_NE(names[j].rfind(names[i], 0), 0u) << names[i] << " begins " << names[j];
                }
            }
        }
    }
}

TEST_F(SampleDeviceDatabase, LanguagesAreEnglishAndGermanAndCoverEveryText)
{
    const SqlResult languages = Query("SELECT LanguageId FROM ZBT_LANGUAGES ORDER BY LanguageId");
    ASSERT_EQ(languages.rows.size(), 2u);
    // Ordered by LanguageId, so de comes before en.
    EXPECT_EQ(languages.Text(0, "LanguageId"), "de");
    EXPECT_EQ(languages.Text(1, "LanguageId"), "en");
    // No material or string may use a language missing from ZBT_LANGUAGES.
    for (const char* table : {"ZBT_MATERIALS", "ZBT_STRINGS"})
        EXPECT_EQ(Scalar(std::string("SELECT count(*) FROM ") + table +
                         " WHERE Language NOT IN (SELECT LanguageId FROM ZBT_LANGUAGES)"),
                  0)
            << table;
}

// Texts 1 to 9 and 12 to 15 label the graphs, 10 and 11 are the e-mail's
// subject and body. The titles and captions are printf formats given one
// text argument; any conversion but one "%s" (or a literal "%%") would read
// an argument that is not there.
TEST_F(SampleDeviceDatabase, GraphAndMailTextsExistInEveryLanguageAsSafeFormats)
{
    struct Text {
        int id;
        int stringConversions;  // -1: not used as a format, so no '%' at all
    };
    // Conversion counts per text id: 1 for formats with one %s, 0 for id 9, which may hold % only
    // as %%, and -1 for texts with no % at all.
    const Text texts[] = {{1, 1}, {2, 1},   {3, 1},   {4, 1},   {5, 1},   {6, -1},  {7, -1}, {8, 1},
                          {9, 0}, {10, -1}, {11, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1}};
    for (const char* language : {"en", "de"}) {
        for (const Text& text : texts) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(text.id));
            const SqlResult rows =
                Query("SELECT StringValue FROM ZBT_STRINGS WHERE StringId = " + std::to_string(text.id) +
                      " AND Language = '" + language + "'");
            // Exactly one row per id and language; a missing translation or a duplicate fails
            // here.
            ASSERT_EQ(rows.rows.size(), 1u);
            const std::string& value = rows.Text(0, "StringValue");
            EXPECT_FALSE(value.empty());
            int conversions = 0;
            bool other = false;
            // Each % consumes the character after it: %s adds a conversion, %% is a literal, and
            // any other character sets other. Flow %s (100%%) gives 1 conversion and no other.
            for (size_t i = 0; i < value.size(); ++i) {
                if (value[i] != '%')
                    continue;
                // A % at the very end sees the terminating zero as its follower, so it counts as
                // other.
                const char next = i + 1 < value.size() ? value[i + 1] : '\0';
                conversions += next == 's';
                other = other || (next != 's' && next != '%');
                ++i;
            }
            if (text.stringConversions < 0) {
                EXPECT_EQ(value.find('%'), std::string::npos) << value;
            } else {
                EXPECT_FALSE(other) << value;
                EXPECT_EQ(conversions, text.stringConversions) << value;
            }
        }
    }
}

// The version is the one of the newest revision; a tie in the date would
// leave it to chance, and the version field holds 15 characters.
TEST_F(SampleDeviceDatabase, NewestRevisionIsUniqueAndFitsTheVersionField)
{
    const SqlResult revisions = Query("SELECT Version, Date FROM ZBT_REVISION_HISTORY ORDER BY Date DESC");
    ASSERT_FALSE(revisions.rows.empty());
    // Dates must be YYYY-MM-DD, so ordering the text descending is also newest first.
    const std::regex isoDate(R"(\d{4}-\d{2}-\d{2})");
    for (size_t r = 0; r < revisions.rows.size(); ++r)
        EXPECT_TRUE(std::regex_match(revisions.Text(r, "Date"), isoDate)) << revisions.Text(r, "Date");
    // Only the top two dates are compared: a tie lower down does not change which version is
    // newest.
    if (revisions.rows.size() > 1) {
        EXPECT_NE(revisions.Text(0, "Date"), revisions.Text(1, "Date"));
    }
    EXPECT_FALSE(revisions.Text(0, "Version").empty());
    // Only the newest version is measured, the one ordered first by the query.
    EXPECT_LE(revisions.Text(0, "Version").size(), 15u);
}

// The core offers a device when the process temperature, pressure and
// maximum flow lie within its limits. Every family has a device for water
// (20 degC, 1 bar, 1000 kg/h); every family but the liquids-only Nimbrel one
// has a device for air (20 degC, 10 bar, 100 kg/h).
TEST_F(SampleDeviceDatabase, EveryFamilyOffersDevicesForWaterAndAir)
{
    struct Sizing {
        const char* fluid;
        double temperature;
        double pressure;
        double flow;
    };
    for (const Sizing& sizing : {Sizing{"water", 20.0, 1.0, 1000.0}, Sizing{"air", 20.0, 10.0, 100.0}}) {
        std::ostringstream condition;
        // The condition places the sizing's temperature, pressure and flow within each device's
        // limits; the stream prints 20, 1, 1000, 10 and 100 without decimals.
        condition << "Temp_min <= " << sizing.temperature << " AND " << sizing.temperature << " <= Temp_max AND "
                  << sizing.pressure << " <= Press_max AND Flow_min <= " << sizing.flow << " AND " << sizing.flow
                  << " <= Flow_max";
        for (const FamilyTable& family : kFamilyTables) {
            // Nimbrel is skipped for air only; for water every family needs a device, the
            // straight-tube one included.
            if (std::string(sizing.fluid) == "air" && std::string(family.moduleName) == "Zentrobalt_Nimbrel")
                continue;
            // At least one matching device is required per family and fluid.
            EXPECT_GE(Scalar("SELECT count(*) FROM ZBT_DEVICE_DATA d JOIN ZBT_CALCULATION_MODULES m "
                             "ON m.ModuleId = d.ModuleId WHERE m.ModuleName = '" +
                             std::string(family.moduleName) + "' AND " + condition.str()),
                      1)
                << family.moduleName << " has no device for " << sizing.fluid;
        }
    }
}

}  // namespace
}  // namespace zb::test
