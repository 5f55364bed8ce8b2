#pragma once
// The substance lookup behind the "Select fluid/gas" dialog, without the
// dialog: the fluid list and fluid row queries, and Calculate, which checks
// an operating point against a fluid's validity ranges and interpolates its
// density, viscosity and compressibility factor bilinearly in the fluid's
// property table.
//
// Every value from outside (names, the language code, numbers) is bound as a
// parameter; the property table's name comes from the database and is quoted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/TraceLogger.h"
#include "common/text/TextIds.h"
#include "platform/oledb/DbValue.h"
#include "platform/oledb/Session.h"

// State bits of the lookup.
inline constexpr int32_t SUBSTANCE_LIQUID = 1;
inline constexpr int32_t SUBSTANCE_GAS = 2;

// The state bit of a substance table's FK_Aggregate: 3 and 6 are liquids.
constexpr int32_t SubstanceStateOfAggregate(int32_t aggregate)
{
    return (aggregate == 3 || aggregate == 6) ? SUBSTANCE_LIQUID : SUBSTANCE_GAS;
}

// What the dialog hands to Calculate.
struct SubstanceLookupInput {
    std::string temperatureText;  // as typed; empty means not entered
    std::string pressureText;
    char decimalSeparator = '.';  // the separator of the typed numbers
    int32_t temperatureUnit = 0;  // unit-table IDs
    int32_t pressureUnit = 0;
    int32_t pressureReference = 0;  // 1 gauge, 2 absolute
    double concentration = 100.0;  // weight per cent
    std::string fluidName;  // the search text
};

// The status line: one or two messages (joined by a line break), the
// numbers and the word that fill their placeholders, the warning icon and
// whether "Accept values" is enabled.
struct SubstanceLookupStatus {
    std::vector<unsigned> stringIds;
    std::vector<double> numbers;
    // The last number is the checked input and those before it its limits:
    // it is shown with the decimals that tell it from them.
    bool lastNumberIsInput = false;
    std::string word;
    bool warningIcon = true;
    bool acceptEnabled = false;
};

struct SubstanceLookupResult {
    SubstanceLookupStatus status;
    int32_t stateBits = 0;
    // The converted operating point, once known; once taken, a limit
    // stands for a value at it.
    double temperatureCelsius = 0.0;
    double pressureBarAbsolute = 0.0;
    double density = 0.0;  // kg/m3
    double viscosity = 0.0;  // mPa.s
    double compressibility = 0.0;
    // The found fluid's own row (with stateBits): its name, formula, ratio of
    // specific heats and molecular weight, whatever the list offered.
    std::string fluidName, formula;
    double rosh = 0.0;
    double molecularWeight = 0.0;
    // The three result fields, with the input's decimal separator; empty
    // until the lookup ran.
    std::string densityText, viscosityText, compressibilityText;
};

// One row of the fluid list.
struct FluidListRow {
    int32_t id = 0;
    std::string medium;
    std::string formula;
    int32_t aggregate = 0;  // FK_Aggregate: 3 and 6 are liquids
};

// One point of the interpolation grid.
struct GridPoint {
    double axis1 = 0.0, axis2 = 0.0;
    double density = 0.0, viscosity = 0.0, compressibility = 0.0;
};

// The text of a status: each message from getString, its "%...f" filled with
// the next number (at the placeholder's precision, or the decimals that tell
// a checked input from its limits, with the given decimal separator), "%s"
// with the word and "%%" with "%"; other placeholders stay as they are.
std::string FormatLookupStatus(const SubstanceLookupStatus& status,
                               const std::function<std::string(unsigned)>& getString, char decimalSeparator = '.');

class CSubstanceLookup {
public:
    explicit CSubstanceLookup(const zb::Session& session);

    // Validates the inputs, looks the fluid up and interpolates its
    // properties; every failure is told in the status. A liquid's table
    // holds in its pressure column, per row, the least pressure at which that
    // liquid does not boil: a pressure below it is out of range. A value that
    // equals a limit (or the boiling pressure) to six significant digits is
    // taken as that limit, however its unit and reference brought it there.
    SubstanceLookupResult Calculate(const SubstanceLookupInput& input);

    // 1 when the four corners were found and the point was interpolated;
    // 0 when a corner is missing (the outputs then hold what ReadGridRow left
    // for that corner). Axes: concentration and temperature for a liquid
    // (stateBits bit 0), temperature and pressure for a gas.
    int InterpolateProperties(const std::string& table, int32_t stateBits, double concentration, double temperature,
                              double pressure, double& density, double& viscosity, double& compressibility);
    // The largest grid value of the column not above x (the smallest value
    // when x lies below the grid); 0 when the table cannot be read.
    double FindLowerGridValue(const std::string& table, const std::string& column, double x);
    // The smallest grid value of the column not below x (the largest when x
    // lies above the grid); 0 when the table cannot be read.
    double FindUpperGridValue(const std::string& table, const std::string& column, double x);
    // The properties of the row at exactly these axis values; 1 when it
    // exists. A zero (or NULL) property is replaced by the table's largest.
    int ReadGridRow(const std::string& table, const std::string& column1, double value1, const std::string& column2,
                    double value2, double& density, double& viscosity, double& compressibility);

    // The offered fluids of the language (code compared in capitals), ordered
    // by the search column ("Medium" or a column of Key_MDB_Master such as
    // "Chem_Formel"); false (logged) when the query cannot run.
    bool QueryFluidList(std::string_view languageCode, std::string_view searchColumn, std::vector<FluidListRow>& rows);
    // ROSH and MW of the fluid of that name; false when it cannot be read.
    bool QueryFluidRow(std::string_view name, double& rosh, double& molecularWeight);

    // The seven points of the last interpolation: corners A-D, edges E, F, result R.
    const GridPoint* Grid() const { return m_grid; }

private:
    // The largest boiling pressure of the liquid table's rows around the point.
    double BoilingPressure(const std::string& table, double concentration, double temperature);
    // The found fluid's row of Key_MDB_Master into the result; false when it has none.
    bool ReadMasterRow(int32_t medium, SubstanceLookupResult& result);
    double FindGridValue(const std::string& table, const std::string& column, double x, bool lower);
    // The first row's value of column from a query; false when the query fails.
    bool FirstValue(const std::string& sql, const std::vector<zb::DbValue>& parameters, const std::string& column,
                    double& value);
    void LogOpenFailure(const std::string& sql, HRESULT hr);

    const zb::Session& m_session;
    GridPoint m_grid[7];
    TraceLogger m_logger;
};
