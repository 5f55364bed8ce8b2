/*
 * Answers reads of named values from a held list of device results, and each read picks its branch
 * by comparing the name. Identity and graph names look up the device record through the result's
 * index into the database. The AtMaxFlow names read one cell of a stored table, and the Table
 * names serialize a copy whose flow row is divided for the user. The two limits are also divided
 * at read time, while graph names go through kGraphNames and build a CoreGraphs for the one call.
 * The object holds only references, so the data, database, results and logger must outlive it.
 */
#include "core/server/ResultVariables.h"

#include "common/logging/TraceLogger.h"
#include "core/contract/CoreResultNames.h"
#include "core/server/CoreGraphs.h"
#include "core/server/FlowDivisor.h"

namespace zb {
namespace {

// The cell in the last row and last column; 0 for a table without cells.
double ValueAtMaxFlow(const DataTable& table)
{
    if (table.RowCount() <= 0 || table.ColumnCount() <= 0)
        return 0.0;
    return table.Cell(table.RowCount() - 1, table.ColumnCount() - 1);
}

// An empty optional becomes a null byte array, so the caller still gets a byte-typed VARIANT
// instead of an error.
Variant TableVariant(std::optional<std::vector<uint8_t>> bytes)
{
    return bytes ? Variant::Bytes(std::move(*bytes)) : Variant::NullBytes();
}

// One result name of a graph: each graph kind is reachable by two names, one for its image and one
// for its data text.
struct GraphName {
    std::string_view name;
    int kind;
    bool image;  // the image, else the picture's text form
};

// Searched linearly by FindGraphName. The data names come from CoreResultName, which must
// therefore be usable in a constant expression.
constexpr GraphName kGraphNames[] = {
    {"ErrorGraph", ResultVariables::ERROR_GRAPH, true},
    {CoreResultName(CoreResultId::ErrorGraphData), ResultVariables::ERROR_GRAPH, false},
    {"VelocityGraph", ResultVariables::VELOCITY_GRAPH, true},
    {CoreResultName(CoreResultId::VelocityGraphData), ResultVariables::VELOCITY_GRAPH, false},
    {"PressureDropGraph", ResultVariables::PRESSUREDROP_GRAPH, true},
    {CoreResultName(CoreResultId::PressureDropGraphData), ResultVariables::PRESSUREDROP_GRAPH, false},
};

// Returns a pointer into the static table, valid for the whole program, or null for a name that no
// graph carries.
const GraphName* FindGraphName(std::string_view name)
{
    for (const GraphName& graph : kGraphNames) {
        if (graph.name == name)
            return &graph;
    }
    return nullptr;
}

}  // namespace

ResultVariables::ResultVariables(const ApplicationData& data, const DatabaseData& database,
                                 const std::vector<DeviceResult>& results, TraceLogger& logger,
                                 CDeviceDatabase* textSource)
    : m_data(data), m_database(database), m_results(results), m_logger(logger), m_textSource(textSource)
{ }

double ResultVariables::LimitForUser(double limit) const
{
    // Limits below NoLimit are real values and go to the user's flow unit. NoLimit and anything
    // above pass unchanged, so the marker survives. A divisor of 0 gives a non-finite quotient,
    // which goes through MissingIfNotFinite.
    return limit < DeviceResult::NoLimit ? MissingIfNotFinite(limit / FlowDivisor(m_data)) : limit;
}

const DeviceRecord* ResultVariables::DeviceOf(int32_t index, const DeviceResult& result)
{
    // The result carries its device as a plain integer, so it is checked against the database
    // before indexing; the result index is logged alongside it.
    if (result.deviceIdx < 0 || result.deviceIdx >= m_database.nDevices()) {
        m_logger.Trace("%s[%d] m_results[%d]->deviceIdx=%d out of bounds", __FILE_NAME__, __LINE__, index,
                       result.deviceIdx);
        return nullptr;
    }
    return &m_database.pDevices[static_cast<size_t>(result.deviceIdx)];
}

HRESULT ResultVariables::Get(int32_t index, std::string_view name, Variant& value)
{
    // The index is signed, so negative values are rejected before the size_t cast, which would
    // otherwise wrap them to huge values.
    if (index < 0 || static_cast<size_t>(index) >= m_results.size()) {
        m_logger.Trace("%s[%d] iIdx=%d out of bounds", __FILE_NAME__, __LINE__, index);
        return E_INVALIDARG;
    }
    const DeviceResult& result = m_results[static_cast<size_t>(index)];

    // Both identity names need the device record, so they share one range check. DeviceId gives
    // the display name under the private label, and DeviceDbId gives the numeric id.
    if (name == CoreResultName(CoreResultId::DeviceId) || name == CoreResultName(CoreResultId::DeviceDbId)) {
        const DeviceRecord* device = DeviceOf(index, result);
        if (!device)
            return E_INVALIDARG;
        value = name == CoreResultName(CoreResultId::DeviceId)
            ? Variant::Bstr(device->GetDisplayName(m_data.PrivateLabel))
            : Variant::Int(device->DeviceId);
    } else if (name == "ErrorAtMaxFlow") {
        // Unlike the Table names, this reads the stored table directly, with no copy and no flow
        // division.
        value = Variant::R8(ValueAtMaxFlow(result.ErrorTable));
    } else if (name == CoreResultName(CoreResultId::ErrorTable)) {
        value = TableVariant(ConvertTableForUser(ERROR_GRAPH, result));
    } else if (name == "VelocityAtMaxFlow") {
        value = Variant::R8(ValueAtMaxFlow(result.VelocityTable));
    } else if (name == CoreResultName(CoreResultId::VelocityTable)) {
        value = TableVariant(ConvertTableForUser(VELOCITY_GRAPH, result));
    } else if (name == "PressureDropAtMaxFlow") {
        value = Variant::R8(ValueAtMaxFlow(result.PressureDropTable));
    } else if (name == CoreResultName(CoreResultId::PressureDropTable)) {
        value = TableVariant(ConvertTableForUser(PRESSUREDROP_GRAPH, result));
    } else if (name == CoreResultName(CoreResultId::MaxValidFlow)) {
        // The valid flows are passed as stored; unlike the limits, no divisor is applied here.
        value = Variant::R8(result.MaxValidFlow);
    } else if (name == CoreResultName(CoreResultId::MinValidFlow)) {
        value = Variant::R8(result.MinValidFlow);
    } else if (name == CoreResultName(CoreResultId::ChokedFlowLimitValue)) {
        value = Variant::R8(LimitForUser(result.ChokedFlowLimitValue));
    } else if (name == CoreResultName(CoreResultId::MaxVelocityLimitValue)) {
        value = Variant::R8(LimitForUser(result.MaxVelocityLimitValue));
    } else if (const GraphName* graph = FindGraphName(name)) {
        const DeviceRecord* device = DeviceOf(index, result);
        if (!device)
            return E_INVALIDARG;
        CoreGraphs graphs(m_data, *device, m_textSource, m_logger);
        if (graph->image) {
            value = Variant::NullBytes();  // the type is set before the image is made
            // GetGraphImage fills value in place, and its outcome does not change the S_OK that
            // Get returns.
            graphs.GetGraphImage(graph->kind, result, value);
        } else {
            value = Variant::Bstr(graphs.GetGraphData(graph->kind, result));
        }
    } else {
        // Unknown names pass every comparison and leave value as the caller passed it.
        return E_FAIL;
    }
    return S_OK;
}

std::optional<std::vector<uint8_t>> ResultVariables::ConvertTableForUser(int kind, const DeviceResult& result)
{
    const DataTable* table = nullptr;
    // Only the three exact constants select a table; any other value, such as 5, falls to the
    // default and gives nothing.
    switch (kind) {
    case VELOCITY_GRAPH:
        m_logger.Trace("%s[%d] ConvertTableForUser: VELOCITY_GRAPH", __FILE_NAME__, __LINE__);
        table = &result.VelocityTable;
        break;
    case PRESSUREDROP_GRAPH:
        m_logger.Trace("%s[%d] ConvertTableForUser: PRESSUREDROP_GRAPH", __FILE_NAME__, __LINE__);
        table = &result.PressureDropTable;
        break;
    case ERROR_GRAPH:
        m_logger.Trace("%s[%d] ConvertTableForUser: ERROR_GRAPH", __FILE_NAME__, __LINE__);
        table = &result.ErrorTable;
        break;
    default: return std::nullopt;
    }

    // Works on a copy so that the stored result keeps its flows unchanged and repeated reads never
    // divide twice.
    DataTable copy(*table);
    if (copy.RowCount() > 0 && copy.ColumnCount() > 0) {
        const double divisor = FlowDivisor(m_data);
        // Only row 0, the flows, is divided, and only when the copy has cells at all.
        for (double& flow : copy.Row(0))
            flow = DividedKeepingMark(flow, divisor);
    }
    // The buffer is sized by SerializedSize before Serialize fills it, and the returned vector
    // keeps that full length.
    std::vector<uint8_t> bytes(copy.SerializedSize());
    size_t size = bytes.size();
    copy.Serialize(bytes.data(), size);
    return bytes;
}

}  // namespace zb
