#include "physical/CSubstanceLookup.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/logging/TraceLog.h"
#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"
#include "common/physics/StandardConditions.h"
#include "common/recordset/CDynamicRecordSetOleDb.h"
#include "physical/UnitTable.h"
#include "platform/oledb/SqlText.h"
#include "platform/text/AsciiCase.h"

namespace {

constexpr size_t kMaxText = 255;
constexpr int kMaxDecimals = 20;

// A value that equals a limit to six significant digits (a relative
// difference of at most 5e-6) is at that limit. The gauge offset and a
// unit's factor leave far smaller differences, and a unit's number with the
// six decimals the page shows (0.493462 atm for 0.5 bar) less than 1e-6.
constexpr double kLimitTolerance = 5e-6;

constexpr const char* kFluidListQuery =
    "SELECT Key_MDB_Master.*, Mas_MDB_Medium.Description AS [Medium] FROM (Key_MDB_Master LEFT JOIN "
    "Mas_Language ON Key_MDB_Master.FK_Language = Mas_Language.ID) LEFT JOIN Mas_MDB_Medium ON "
    "Key_MDB_Master.FK_Medium = Mas_MDB_Medium.ID WHERE (((Mas_Language.Description)=?) AND "
    "(Key_MDB_Master.ZBT=True)) ORDER BY ";
constexpr const char* kFluidRowQuery =
    "SELECT Key_MDB_Master.* FROM Key_MDB_Master INNER JOIN Mas_MDB_Medium ON Key_MDB_Master.FK_Medium = "
    "Mas_MDB_Medium.ID WHERE (Mas_MDB_Medium.Description=?)";
constexpr const char* kValidityQuery =
    "SELECT Key_MDB_MinMaxValues_ZBT.*, Mas_MDB_Medium.Description FROM Key_MDB_MinMaxValues_ZBT INNER JOIN "
    "Mas_MDB_Medium ON Key_MDB_MinMaxValues_ZBT.FK_Medium = Mas_MDB_Medium.ID WHERE "
    "(Mas_MDB_Medium.Description=?)";
// The master row of the medium whose ranges and table the lookup uses, so the
// formula, ROSH and MW belong to the fluid whose density it computes.
constexpr const char* kMasterRowQuery = "SELECT * FROM Key_MDB_Master WHERE (FK_Medium=?) ORDER BY ID";

std::string Quote(std::string_view name)
{
    return zb::QuoteSqlIdentifier(name);
}

// At most kMaxText bytes, never cutting a UTF-8 character.
std::string CutText(std::string text)
{
    if (text.size() <= kMaxText)
        return text;
    size_t end = kMaxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Whether the value is at the limit. The difference is relative to the
// limit's distance from the zero of its scale (degrees Celsius count from
// -zb::kZeroCelsius), as ratios of Celsius mean nothing.
bool AtLimit(double value, double limit, double zero)
{
    return std::fabs(value - limit) <= kLimitTolerance * std::fabs(limit - zero);
}

// The limit itself for a value at it, else the value.
double SnapToLimit(double value, double limit, double zero)
{
    return AtLimit(value, limit, zero) ? limit : value;
}

// The value that the range takes: the limit itself for a value at it, so
// that nothing a hair outside the fluid's table is looked up. Nothing for a
// value outside the range or not a number; limits 0 and 0 check nothing.
std::optional<double> TakeInRange(double value, double min, double max, double zero)
{
    if (min == 0.0 && max == 0.0)
        return value;
    value = SnapToLimit(SnapToLimit(value, min, zero), max, zero);
    if (!(value >= min && value <= max))
        return std::nullopt;
    return value;
}

// x rounded to these decimals, half away from zero, as its decimal text
// reads: the product's rounding takes up the noise of the binary form, so
// 0.4995 (a hair below it in binary) rounds to 0.500.
double RoundToDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    return std::fabs(scaled) < 0x1p52 ? std::round(scaled) / scale : x;
}

// The checked input as shown with these decimals.
std::string InputText(double input, int decimals)
{
    return zb::FormatFixed(RoundToDecimals(input, decimals), decimals);
}

// Whether two number texts show the same value; "-0.00" shows zero.
bool ShowSameValue(std::string a, std::string b)
{
    for (std::string* text : {&a, &b})
        if (text->front() == '-' && text->find_first_of("123456789") == std::string::npos)
            text->erase(0, 1);
    return a == b;
}

// The fewest decimals, from the format's on, at which the input shows apart
// from each limit of another value, within its DBL_DIG significant digits
// (past them a double holds the noise of its conversion); the format's when
// those do not tell them apart.
int InputDecimals(double input, const std::vector<double>& limits, int decimals)
{
    const int most = std::isfinite(input) && input != 0.0
        ? DBL_DIG - 1 - static_cast<int>(std::floor(std::log10(std::fabs(input))))
        : kMaxDecimals;
    for (int shown = decimals; shown <= std::min(most, kMaxDecimals); ++shown) {
        const std::string text = InputText(input, shown);
        if (std::none_of(limits.begin(), limits.end(), [&](double limit) {
                return limit != input && ShowSameValue(text, zb::FormatFixed(limit, shown));
            }))
            return shown;
    }
    return decimals;
}

// The status's number at index as a placeholder with these decimals shows it
// (0 for a missing one); the checked input with the decimals it needs.
std::string PlaceholderNumber(const SubstanceLookupStatus& status, size_t index, int decimals, char separator)
{
    const std::vector<double>& numbers = status.numbers;
    const double number = index < numbers.size() ? numbers[index] : 0.0;
    const bool input = status.lastNumberIsInput && index + 1 == numbers.size();
    std::string text = input ? InputText(number, InputDecimals(number, {numbers.begin(), numbers.end() - 1}, decimals))
                             : zb::FormatFixed(number, decimals);
    zb::ApplyDecimalSeparator(text, separator);
    return text;
}

// The unit row's conversion of a typed value; false when the table cannot be
// read or does not offer that unit.
template <class Accessor>
bool ConvertWithUnitRow(const zb::Session& session, int32_t unitId, double value, double& converted)
{
    bool found = false;
    const HRESULT hr = ListUnitTable<Accessor>(session, [&](const Accessor& row) {
        if (!found && row.ID == unitId) {
            converted = value * row.Factor() + row.a;
            found = true;
        }
    });
    return SUCCEEDED(hr) && found;
}

GridPoint Between(const GridPoint& low, const GridPoint& high, double x, double xLow, double xHigh)
{
    GridPoint point = low;
    const double t = (x - xLow) / (xHigh - xLow);
    point.density = low.density + t * (high.density - low.density);
    point.viscosity = low.viscosity + t * (high.viscosity - low.viscosity);
    point.compressibility = low.compressibility + t * (high.compressibility - low.compressibility);
    return point;
}

}  // namespace

std::string FormatLookupStatus(const SubstanceLookupStatus& status,
                               const std::function<std::string(unsigned)>& getString, char decimalSeparator)
{
    std::string text;
    size_t nextNumber = 0;
    for (size_t k = 0; k < status.stringIds.size(); ++k) {
        if (k > 0)
            text += '\n';
        const std::string format = getString(status.stringIds[k]);
        for (size_t pos = 0; pos < format.size(); ++pos) {
            if (format[pos] != '%') {
                text += format[pos];
                continue;
            }
            if (pos + 1 < format.size() && format[pos + 1] == '%') {
                text += '%';
                ++pos;
                continue;
            }
            if (pos + 1 < format.size() && format[pos + 1] == 's') {
                text += status.word;
                ++pos;
                continue;
            }
            // "%[width][.precision]f": the number at that precision.
            size_t end = pos + 1;
            while (end < format.size() && (std::isdigit(static_cast<unsigned char>(format[end])) || format[end] == '.'))
                ++end;
            if (end < format.size() && format[end] == 'f') {
                const std::string spec = format.substr(pos + 1, end - pos - 1);
                const size_t point = spec.find('.');
                const int precision = point == std::string::npos ? 6 : std::atoi(spec.c_str() + point + 1);
                text += PlaceholderNumber(status, nextNumber++, std::min(precision, kMaxDecimals), decimalSeparator);
                pos = end;
                continue;
            }
            text += '%';
        }
    }
    return text;
}

CSubstanceLookup::CSubstanceLookup(const zb::Session& session)
    : m_session(session), m_logger(TraceLog::Instance()->CreateLogger("CSelectSubstanceDlg", LEVEL_PARENT))
{ }

void CSubstanceLookup::LogOpenFailure(const std::string& sql, HRESULT hr)
{
    m_logger.SetSourcePosition(__LINE__, __FILE_NAME__)
        .Error("g_substanceDb OpenSql=%s result=0x%08X", sql.c_str(), static_cast<unsigned>(hr));
}

SubstanceLookupResult CSubstanceLookup::Calculate(const SubstanceLookupInput& input)
{
    SubstanceLookupResult result;
    SubstanceLookupStatus& status = result.status;
    status.warningIcon = true;

    double temperature = 0.0;
    double pressure = 0.0;
    const bool hasTemperature = !input.temperatureText.empty();
    const bool hasPressure = !input.pressureText.empty();
    if (!hasTemperature || !hasPressure) {
        if (!hasTemperature)
            status.stringIds.push_back(IDS_ERROR_NO_TEMPERATURE);
        if (!hasPressure)
            status.stringIds.push_back(IDS_ERROR_NO_PRESSURE);
        return result;
    }
    const double typedTemperature = TextToDouble(input.temperatureText, input.decimalSeparator);
    const double typedPressure = TextToDouble(input.pressureText, input.decimalSeparator);

    if (input.fluidName.empty()) {
        status.stringIds = {IDS_ERROR_NO_SUBSTANCE_SELECTED};
        return result;
    }

    // The operating point in bar absolute and degrees Celsius; a unit that its
    // table does not offer (or an unreadable table) stops the lookup rather
    // than checking an unconverted value.
    if (!ConvertWithUnitRow<CFactorUPressureAccessor>(m_session, input.pressureUnit, typedPressure, pressure)) {
        status.stringIds = {IDS_ERROR_OPEN_DB_TABLE};
        status.word = UnitTableWord<CFactorUPressureAccessor>();
        return result;
    }
    if (input.pressureReference == 1)
        pressure += zb::kStandardPressure;
    if (!ConvertWithUnitRow<CFactorUTemperatureAccessor>(m_session, input.temperatureUnit, typedTemperature,
                                                         temperature)) {
        status.stringIds = {IDS_ERROR_OPEN_DB_TABLE};
        status.word = UnitTableWord<CFactorUTemperatureAccessor>();
        return result;
    }
    temperature -= zb::kZeroCelsius;
    // A number that overflows its unit's conversion counts as not entered:
    // it would pass every range check and reach the queries as NULL.
    if (!std::isfinite(temperature) || !std::isfinite(pressure)) {
        if (!std::isfinite(temperature))
            status.stringIds.push_back(IDS_ERROR_NO_TEMPERATURE);
        if (!std::isfinite(pressure))
            status.stringIds.push_back(IDS_ERROR_NO_PRESSURE);
        return result;
    }
    result.temperatureCelsius = temperature;
    result.pressureBarAbsolute = pressure;

    CDynamicRecordSetOleDb ranges;
    if (const HRESULT hr = ranges.Open(m_session, kValidityQuery, {std::string(input.fluidName)}); FAILED(hr)) {
        LogOpenFailure(kValidityQuery, hr);
        status.stringIds = {IDS_ERROR_NO_SUBSTANCE_TABLE};
        return result;
    }
    if (!ranges.MoveNext()) {
        status.stringIds = {IDS_ERROR_NO_SUBSTANCE_FOUND};
        return result;
    }
    // A fluid without its own ratio of heats and molecular weight would take
    // the page's, which belong to another fluid.
    if (!ReadMasterRow(ranges.GetInt("FK_Medium"), result)) {
        status.stringIds = {IDS_ERROR_NO_SUBSTANCE_FOUND};
        return result;
    }
    result.fluidName = CutText(ranges.GetString("Description"));
    result.stateBits = SubstanceStateOfAggregate(ranges.GetInt("FK_Aggregate"));

    double concentration = input.concentration;
    const struct {
        const char* minColumn;
        const char* maxColumn;
        double* value;  // becomes the value taken
        double zero;  // of the value's scale
        unsigned stringId;
        bool showsInput;
    } checks[] = {
        {"MinPress", "MaxPress", &pressure, 0.0, IDS_ERROR_PRESSURE_OUT_OF_BOUNDS, true},
        {"MinCon", "MaxCon", &concentration, 0.0, IDS_ERROR_CONCENTRATION_OUT_OF_BOUNDS, false},
        {"MinTemp", "MaxTemp", &temperature, -zb::kZeroCelsius, IDS_ERROR_TEMPERATURE_OUT_OF_BOUNDS, true},
    };
    for (const auto& check : checks) {
        const double min = GetColumnDouble(&ranges, check.minColumn);
        const double max = GetColumnDouble(&ranges, check.maxColumn);
        const std::optional<double> taken = TakeInRange(*check.value, min, max, check.zero);
        if (!taken) {
            status.stringIds = {check.stringId};
            status.numbers = {min, max};
            if (check.showsInput) {
                status.numbers.push_back(*check.value);
                status.lastNumberIsInput = true;
            }
            return result;
        }
        *check.value = *taken;
    }
    const double maxPressure = GetColumnDouble(&ranges, "MaxPress");
    const std::string table = CutText(ranges.GetString("Table_Name"));
    ranges.Close();

    // A boiling liquid is outside the liquid's valid region.
    if (result.stateBits & SUBSTANCE_LIQUID) {
        const double boiling = BoilingPressure(table, concentration, temperature);
        pressure = SnapToLimit(pressure, boiling, 0.0);
        if (!(pressure >= boiling)) {
            status.stringIds = {IDS_ERROR_PRESSURE_OUT_OF_BOUNDS};
            status.numbers = {boiling, maxPressure, pressure};
            status.lastNumberIsInput = true;
            return result;
        }
    }
    result.temperatureCelsius = temperature;
    result.pressureBarAbsolute = pressure;

    const int complete = InterpolateProperties(table, result.stateBits, concentration, temperature, pressure,
                                               result.density, result.viscosity, result.compressibility);
    // Shown in the number fields, so with the separator the user types.
    result.densityText = DoubleToText(result.density, input.decimalSeparator);
    result.viscosityText = DoubleToText(result.viscosity, input.decimalSeparator);
    result.compressibilityText = DoubleToText(result.compressibility, input.decimalSeparator);

    if (result.density == 0.0 || result.viscosity == 0.0) {
        status.stringIds = {IDS_CALCULATION_DENSITY_ZERO};
        return result;
    }
    status.stringIds = {complete ? IDS_CALCULATION_OK : IDS_CALCULATION_OK_BUT_CHECK};
    status.warningIcon = !complete;
    status.acceptEnabled = true;
    return result;
}

int CSubstanceLookup::InterpolateProperties(const std::string& table, int32_t stateBits, double concentration,
                                            double temperature, double pressure, double& density, double& viscosity,
                                            double& compressibility)
{
    for (GridPoint& point : m_grid)
        point = GridPoint();
    const bool liquid = (stateBits & SUBSTANCE_LIQUID) != 0;
    const std::string axis1 = liquid ? "gew_vol" : "temp";
    const std::string axis2 = liquid ? "temp" : "druck";
    const double x1 = liquid ? concentration : temperature;
    const double x2 = liquid ? temperature : pressure;

    const double l1 = FindLowerGridValue(table, axis1, x1);
    const double l2 = FindLowerGridValue(table, axis2, x2);
    const double u1 = FindUpperGridValue(table, axis1, x1);
    const double u2 = FindUpperGridValue(table, axis2, x2);
    GridPoint& a = m_grid[0];
    GridPoint& b = m_grid[1];
    GridPoint& c = m_grid[2];
    GridPoint& d = m_grid[3];
    GridPoint& e = m_grid[4];
    GridPoint& f = m_grid[5];
    GridPoint& r = m_grid[6];
    a.axis1 = l1, a.axis2 = l2;
    b.axis1 = l1, b.axis2 = u2;
    c.axis1 = u1, c.axis2 = l2;
    d.axis1 = u1, d.axis2 = u2;
    e.axis1 = x1, e.axis2 = l2;
    f.axis1 = x1, f.axis2 = u2;
    r.axis1 = x1, r.axis2 = x2;

    for (GridPoint* corner : {&a, &b, &c, &d}) {
        if (!ReadGridRow(table, axis1, corner->axis1, axis2, corner->axis2, corner->density, corner->viscosity,
                         corner->compressibility)) {
            density = corner->density;
            viscosity = corner->viscosity;
            compressibility = corner->compressibility;
            return 0;
        }
    }
    // Exact comparisons: on a grid line the neighbour is taken as it is.
    e = u1 == l1 ? GridPoint{x1, l2, c.density, c.viscosity, c.compressibility} : Between(a, c, x1, l1, u1);
    e.axis1 = x1, e.axis2 = l2;
    f = u1 == l1 ? GridPoint{x1, u2, d.density, d.viscosity, d.compressibility} : Between(b, d, x1, l1, u1);
    f.axis1 = x1, f.axis2 = u2;
    r = u2 == l2 ? f : Between(e, f, x2, l2, u2);
    r.axis1 = x1, r.axis2 = x2;
    density = r.density;
    viscosity = r.viscosity;
    compressibility = r.compressibility;
    return 1;
}

double CSubstanceLookup::BoilingPressure(const std::string& table, double concentration, double temperature)
{
    const double lowConcentration = FindLowerGridValue(table, "gew_vol", concentration);
    const double highConcentration = FindUpperGridValue(table, "gew_vol", concentration);
    double lowTemperature = FindLowerGridValue(table, "temp", temperature);
    double highTemperature = FindUpperGridValue(table, "temp", temperature);
    // A temperature at a grid row (as 99 degrees C typed in degrees R leaves
    // it, a hair above) takes that row alone, as it does typed in degrees C.
    if (AtLimit(temperature, lowTemperature, -zb::kZeroCelsius))
        highTemperature = lowTemperature;
    else if (AtLimit(temperature, highTemperature, -zb::kZeroCelsius))
        lowTemperature = highTemperature;
    // The boiling pressure rises with the temperature and falls with what is
    // dissolved: the largest of the rows around the point bounds it there.
    const std::string sql = "SELECT * FROM " + Quote(table) +
        " WHERE (gew_vol>=?) AND (gew_vol<=?) AND (temp>=?) AND (temp<=?)"
        " ORDER BY druck DESC LIMIT 1";
    double pressure = 0.0;
    FirstValue(sql, {lowConcentration, highConcentration, lowTemperature, highTemperature}, "druck", pressure);
    return pressure;
}

bool CSubstanceLookup::ReadMasterRow(int32_t medium, SubstanceLookupResult& result)
{
    CDynamicRecordSetOleDb records;
    if (const HRESULT hr = records.Open(m_session, kMasterRowQuery, {int64_t{medium}}); FAILED(hr)) {
        LogOpenFailure(kMasterRowQuery, hr);
        return false;
    }
    if (!records.MoveNext())
        return false;
    result.formula = CutText(records.GetString("Chem_Formel"));
    result.rosh = GetColumnDouble(&records, "ROSH");
    result.molecularWeight = GetColumnDouble(&records, "MW");
    return true;
}

bool CSubstanceLookup::FirstValue(const std::string& sql, const std::vector<zb::DbValue>& parameters,
                                  const std::string& column, double& value)
{
    CDynamicRecordSetOleDb records;
    if (const HRESULT hr = records.Open(m_session, sql, parameters); FAILED(hr)) {
        LogOpenFailure(sql, hr);
        return false;
    }
    if (!records.MoveNext())
        return false;
    value = GetColumnDouble(&records, column);
    return true;
}

double CSubstanceLookup::FindGridValue(const std::string& table, const std::string& column, double x, bool lower)
{
    const std::string t = Quote(table);
    const std::string c = Quote(column);
    // Only the first row is read: LIMIT 1 spares fetching the rest.
    const std::string bracket = "SELECT * FROM " + t + " WHERE (" + c + (lower ? "<=" : ">=") + "?) ORDER BY " + c +
        (lower ? " DESC" : " ASC") + " LIMIT 1";
    CDynamicRecordSetOleDb records;
    if (const HRESULT hr = records.Open(m_session, bracket, {x}); FAILED(hr)) {
        LogOpenFailure(bracket, hr);
        return 0.0;
    }
    if (records.MoveNext())
        return GetColumnDouble(&records, column);
    records.Close();
    // x lies outside the grid: the grid's edge on that side.
    const std::string edge = "SELECT * FROM " + t + " ORDER BY " + c + (lower ? " ASC" : " DESC") + " LIMIT 1";
    double value = 0.0;
    FirstValue(edge, {}, column, value);
    return value;
}

double CSubstanceLookup::FindLowerGridValue(const std::string& table, const std::string& column, double x)
{
    return FindGridValue(table, column, x, true);
}

double CSubstanceLookup::FindUpperGridValue(const std::string& table, const std::string& column, double x)
{
    return FindGridValue(table, column, x, false);
}

int CSubstanceLookup::ReadGridRow(const std::string& table, const std::string& column1, double value1,
                                  const std::string& column2, double value2, double& density, double& viscosity,
                                  double& compressibility)
{
    const std::string t = Quote(table);
    const std::string sql = "SELECT * FROM " + t + " WHERE (" + Quote(column1) + "=?) AND (" + Quote(column2) + "=?)";
    CDynamicRecordSetOleDb row;
    if (const HRESULT hr = row.Open(m_session, sql, {value1, value2}); FAILED(hr)) {
        LogOpenFailure(sql, hr);
        return 0;
    }
    const bool found = row.MoveNext();
    density = found ? GetColumnDouble(&row, "dichte") : 0.0;
    viscosity = found ? GetColumnDouble(&row, "viscos") : 0.0;
    compressibility = found ? GetColumnDouble(&row, "kom_faktor") : 0.0;
    row.Close();

    // A missing value is replaced by the largest of the whole table.
    for (auto [column, value] : {std::pair<const char*, double*>{"viscos", &viscosity},
                                 {"dichte", &density},
                                 {"kom_faktor", &compressibility}}) {
        if (*value == 0.0)
            FirstValue("SELECT * FROM " + t + " ORDER BY " + Quote(column) + " DESC LIMIT 1", {}, column, *value);
    }
    return found ? 1 : 0;
}

bool CSubstanceLookup::QueryFluidList(std::string_view languageCode, std::string_view searchColumn,
                                      std::vector<FluidListRow>& rows)
{
    rows.clear();
    const std::string order = searchColumn == "Medium" ? "[Mas_MDB_Medium].[Description]" : Quote(searchColumn);
    const std::string sql = kFluidListQuery + order;
    CDynamicRecordSetOleDb records;
    if (const HRESULT hr = records.Open(m_session, sql, {zb::AsciiToUpper(languageCode)}); FAILED(hr)) {
        LogOpenFailure(sql, hr);
        return false;
    }
    while (records.MoveNext())
        rows.push_back(FluidListRow{records.GetInt("ID"), CutText(records.GetString("Medium")),
                                    CutText(records.GetString("Chem_Formel")), records.GetInt("FK_Aggregate")});
    return true;
}

bool CSubstanceLookup::QueryFluidRow(std::string_view name, double& rosh, double& molecularWeight)
{
    CDynamicRecordSetOleDb records;
    if (const HRESULT hr = records.Open(m_session, kFluidRowQuery, {std::string(name)}); FAILED(hr)) {
        LogOpenFailure(kFluidRowQuery, hr);
        return false;
    }
    if (!records.MoveNext())
        return false;
    rosh = GetColumnDouble(&records, "ROSH");
    molecularWeight = GetColumnDouble(&records, "MW");
    return true;
}
