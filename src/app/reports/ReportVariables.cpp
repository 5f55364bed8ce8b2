/*
 * Fills a report's string variables from the project, one meter result and the chosen graph list.
 * SetReportVariables sets the process, customer, version and flow variables, then a caption for
 * each of the three graph places, then through SetTableRows the x/y rows of each chosen graph's
 * value table. SetTableRows thins the result table to kThinPoints, cuts the rows to
 * kReportTableRows, and formats each column with the decimals of its first value. StoredGraphMode
 * and DecimalsForValue are also used elsewhere.
 */
#include "app/reports/ReportVariables.h"

#include "app/model/CProjectData.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultTableThinning.h"
#include "common/graph/SimpleGraph.h"
#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "platform/text/Placeholder.h"
#include "platform/text/Trim.h"
#include "reports/lib/CReport.h"
#include "reports/lib/WrappedTextFit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Picks the rows of a value table from this many points of a result table.
constexpr std::int32_t kThinPoints = 14;

std::string ByCode(const zb::TextService& language, std::int32_t code, unsigned first, unsigned second)
{
    // Code 1 picks the first text, 2 the second, and any other code shows "?".
    if (code == 1)
        return language.Text(first);
    if (code == 2)
        return language.Text(second);
    return "?";
}

// A tab pasted into a typed text, as from a table, stands as a blank: the
// report's fonts have no tab, and its lines break at blanks.
std::string TabsAsBlanks(std::string text)
{
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// A text of a one-line edit as the edit shows it: a line break pasted into
// it as a blank, so that none of it falls below its one-line box.
std::string OnOneLine(const std::string& text)
{
    return LinesRunTogether(TabsAsBlanks(text));
}

// With name "Water", formula "H2O" and concentration 50 the result is "Water (H2O) 50 %", and with
// an empty name it is "H2O 50 %".
std::string FluidName(const SubstanceData& substance, const zb::TextService& language)
{
    std::string name = substance.name;
    const std::string& formula = substance.formula;
    if (!formula.empty()) {
        if (!name.empty())
            name += " (";
        name += formula;
        // Only when a name came first does name differ from formula, so the bracket closes only
        // what was opened.
        if (name != formula)
            name += ")";
        // A concentration that a file held as no number is not given.
        if (std::isfinite(substance.concentration) && substance.concentration != 100.0)
            name += " " + ShownNumberText(substance.concentration, language.DecimalSeparator()) + " %";
    }
    name = std::string(zb::Trim(name, " "));
    // When name and formula are both empty, the text for liquid or gas stands in, chosen by the
    // aggregate flag.
    if (name.empty())
        name = language.Text((substance.aggregate & AGGREGATE_LIQUID) ? IDS_LIQUID : IDS_GAS);
    return name;
}

struct GraphSource {
    const DataTable* table = nullptr;
    std::int32_t kind = 0;
};

// Any other choice gives a null table, which SetTableRows treats as nothing to fill.
GraphSource SourceOf(const MeterResult& result, std::uint16_t choice)
{
    switch (choice) {
    case kGraphChoiceError: return {&result.m_errorTable, ERROR_GRAPH};
    case kGraphChoicePressureDrop: return {&result.m_pressureDropTable, PRESSUREDROP_GRAPH};
    case kGraphChoiceVelocity: return {&result.m_velocityTable, VELOCITY_GRAPH};
    default: return {};
    }
}

std::string FormatValue(double value, int decimals, char separator)
{
    std::string text = zb::FormatFixed(value, decimals);
    zb::ApplyDecimalSeparator(text, separator);
    return text;
}

// A report table has fewer rows than the thinned points may be: the last
// point (in mode "user" the operating point) is kept, points before it go.
void FitTableRows(std::vector<double>& x, std::vector<double>& y)
{
    // Example with 25 points: drop is 4, so the points at indices 20 to 23 are erased and points
    // 0–19 remain together with the last one, 21 rows in all.
    if (x.size() <= kReportTableRows)
        return;
    const auto drop = static_cast<std::ptrdiff_t>(x.size() - kReportTableRows);
    // Both vectors are cut by the same range so that each x stays paired with its y.
    x.erase(x.end() - 1 - drop, x.end() - 1);
    y.erase(y.end() - 1 - drop, y.end() - 1);
}

void SetTableRows(CReport& report, int place, const CProjectData& project, const MeterResult& result,
                  std::uint16_t choice, char separator)
{
    const GraphSource source = SourceOf(result, choice);
    if (!source.table)
        return;
    // A stored mode of 0 means no choice was kept, so the kind's default for a liquid or a gas is
    // used.
    std::int32_t mode = StoredGraphMode(result, source.kind);
    if (mode == 0)
        mode = GetDefaultGraphMode(source.kind, project.m_substance.aggregate & AGGREGATE_LIQUID);

    std::vector<double> x;
    std::vector<double> y;
    ThinTable(mode, project.m_maxFlow.value, *source.table, ResultFlowLimits(result, project), x, y, kThinPoints);
    FitTableRows(x, y);
    if (x.empty())
        return;
    // One decimal count per column keeps the column's digits aligned, and it is judged by the
    // first row.
    const int xDecimals = DecimalsForValue(x.front());
    const int yDecimals = DecimalsForValue(y.front());
    for (std::size_t j = 0; j < x.size(); ++j) {
        // Variable names look like "DataTable0.x.1", with the place counted from 0 and the row
        // from 1.
        const std::string row = std::to_string(j + 1);
        const std::string table = "DataTable" + std::to_string(place);
        report.SetVariable(table + ".x." + row, FormatValue(x[j], xDecimals, separator));
        // A negative y is written as an empty value, which leaves that cell's variable unset.
        report.SetVariable(table + ".y." + row, y[j] >= 0.0 ? FormatValue(y[j], yDecimals, separator) : "");
    }
}

std::string Caption(const CProjectData& project, std::uint16_t choice, const zb::TextService& language)
{
    switch (choice) {
    case kGraphChoiceError: return language.Text(IDS_COL_REPORT_ERROR);
    case kGraphChoicePressureDrop:
        return zb::FillPlaceholder(language.Text(IDS_COL_REPORT_PRESSUREDROP), project.m_substance.pressure.unitname);
    case kGraphChoiceVelocity:
        return zb::FillPlaceholder(language.Text(IDS_COL_REPORT_VELOCITY), project.m_velocityUnit);
    default: return {};
    }
}

}  // namespace

std::int32_t StoredGraphMode(const MeterResult& result, std::int32_t graphKind)
{
    // Error graphs use entry 0, velocity graphs entry 1, and any other kind entry 2.
    const std::size_t entry = graphKind == ERROR_GRAPH ? 0 : graphKind == VELOCITY_GRAPH ? 1 : 2;
    const std::int32_t mode = result.m_graphMode[entry];
    return mode == 1 || mode == 2 ? mode : 0;
}

int DecimalsForValue(double value)
{
    constexpr int kZeroOrNaN = 6;
    const double a = std::fabs(value);
    // The negated test catches NaN as well as zero, because every comparison with NaN is false.
    if (!(a > 0.0))
        return kZeroOrNaN;
    int decimals = 0;
    // For 0.0000086 the decade falls from 100 to 0.00001 in eight steps while the value is still
    // below it, so it gets 8 decimals, and 0.5 gets 3 because it stops below 0.1.
    for (double decade = 100.0; a < decade && decimals < kMaxShownDecimals; decade /= 10.0)
        ++decimals;
    return decimals;
}

void SetReportVariables(CReport& report, const CProjectData& project, const MeterResult& result,
                        const GraphList& graphs, const zb::TextService& language)
{
    const char separator = language.DecimalSeparator();
    // The process values as the data page shows them.
    const auto number = [separator](double value) { return ShownNumberText(value, separator); };
    // The customer texts as the data page keeps them.
    const CommissionData customer = project.m_commission.KeptByTheDataPage();
    const SubstanceData& fluid = project.m_substance;
    const FlowValue& flow = project.m_maxFlow;

    // The application name is fixed and does not follow the language.
    report.SetVariable("LANGUAGE", language.Language());
    report.SetVariable("APP_NAME", "Zentrobalt");
    report.SetVariable("CUSTOMER", TabsAsBlanks(customer.m_customer));
    report.SetVariable("TAG_NO", OnOneLine(customer.m_tagNo));
    report.SetVariable("PA_NO", OnOneLine(customer.m_paNo));
    report.SetVariable("VK_NO", OnOneLine(customer.m_vkNo));
    report.SetVariable("POS", OnOneLine(customer.m_pos));
    report.SetVariable("REFERENCE", OnOneLine(customer.m_reference));
    report.SetVariable("SUB_NAME", FluidName(fluid, language));
    report.SetVariable("TEMP_VAL", number(fluid.temperature.value));
    report.SetVariable("TEMP_UNI", fluid.temperature.unitname);
    report.SetVariable("PRESS_VAL", number(fluid.pressure.value));
    report.SetVariable("PRESS_UNI", fluid.pressure.unitname);
    // A reference code other than 1 or 2 shows "?" rather than an empty field.
    report.SetVariable("PRESS_REF",
                       ByCode(language, fluid.pressurereference, IDS_PRESSURE_REF_GAUGE, IDS_PRESSURE_REF_ABS));
    report.SetVariable("DENS_VAL", number(fluid.density.value));
    report.SetVariable("DENS_UNI", fluid.density.unitname);
    report.SetVariable("DENS_REF",
                       ByCode(language, fluid.densityreference, IDS_DENSITY_REF_NORMAL, IDS_DENSITY_REF_OPERATIONAL));
    report.SetVariable("VISC_VAL", number(fluid.viscosity.value));
    report.SetVariable("VISC_UNI", fluid.viscosity.unitname);
    report.SetVariable("FLOW_TYPE", ByCode(language, flow.flowtype, IDS_FLOWTYPE_MASS, IDS_FLOWTYPE_VOLUME));
    report.SetVariable("FLOW_MAX", number(flow.value));
    report.SetVariable("FLOW_UNI", flow.unitname);
    std::string flowReference;
    // Only a volume flow of a gas has a standard or operating reference, so every other case
    // writes an empty FLOW_REF.
    if ((fluid.aggregate & AGGREGATE_GAS) && flow.flowtype == FLOWTYPE_VOLUME) {
        if (flow.volumereference == REFERENCE_STANDARD)
            flowReference = language.Text(IDS_VOLUME_REF_NORMAL);
        else if (flow.volumereference == REFERENCE_OPERATING)
            flowReference = language.Text(IDS_VOLUME_REF_OPERATIONAL);
    }
    report.SetVariable("FLOW_REF", flowReference);
    // FLOW_RANGE is the same range text without the unit.
    report.SetVariable("FLOW_RANGE", FlowRangeText(result, project, {}, language));
    // The words for no valid flow take no unit after them.
    report.SetVariable("FLOW_RANGE_TEXT", FlowRangeText(result, project, flow.unitname, language));
    report.SetVariable("PD_UNI", fluid.pressure.unitname);
    report.SetVariable("VEL_UNI", project.m_velocityUnit);
    report.SetVariable("CALC_PROG_VERSION", project.m_programVersion);
    report.SetVariable("CALC_CORE_VERSION", project.m_coreVersion);
    report.SetVariable("CALC_DB_VERSION", project.m_deviceDbVersion);
    report.SetVariable("CALC_UNIT_DB_VERSION", project.m_unitsDbVersion);
    report.SetVariable("METER", result.m_meter);
    // More than one chosen graph takes a second page.
    report.SetVariable("NUM_PAGES", graphs.size() > 1 ? "2" : "1");
    // All three captions are set, and places beyond the list get an empty value so the template
    // shows nothing there.
    for (int place = 0; place < 3; ++place) {
        const std::string name = "GRAPH" + std::to_string(place) + "_VALUE_CAPTION";
        const bool chosen = static_cast<std::size_t>(place) < graphs.size();
        report.SetVariable(name, chosen ? Caption(project, graphs[static_cast<std::size_t>(place)], language) : "");
    }
    // Tables are filled only for chosen places, and never for more than three even if the list is
    // longer.
    for (std::size_t place = 0; place < graphs.size() && place < 3; ++place)
        SetTableRows(report, static_cast<int>(place), project, result, graphs[place], separator);
}
