#pragma once
// The named results of one device result, read by result index, and the
// conversion of the flows to the user's unit at the time of reading.
#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceResult.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CDeviceDatabase;
class TraceLogger;

namespace zb {

class ResultVariables {
public:
    // Graph kinds, each naming one table of a result.
    static constexpr int VELOCITY_GRAPH = 1;
    static constexpr int PRESSUREDROP_GRAPH = 4;
    static constexpr int ERROR_GRAPH = 8;

    // textSource: the device database whose texts caption the graphs.
    ResultVariables(const ApplicationData& data, const DatabaseData& database, const std::vector<DeviceResult>& results,
                    TraceLogger& logger, CDeviceDatabase* textSource = nullptr);

    // The value of `name` for result `index` into `value`. E_INVALIDARG for an
    // index or a device index out of range (the graphs need the device's
    // name), E_FAIL for an unknown name. A graph image that cannot be made
    // leaves a byte-array VARIANT without array.
    HRESULT Get(int32_t index, std::string_view name, Variant& value);

    // The byte form of a copy of the result's table of that kind with its
    // flows (row 0) divided by the flow divisor; nothing for another kind.
    std::optional<std::vector<uint8_t>> ConvertTableForUser(int kind, const DeviceResult& result);

private:
    const DeviceRecord* DeviceOf(int32_t index, const DeviceResult& result);
    double LimitForUser(double limit) const;

    const ApplicationData& m_data;
    const DatabaseData& m_database;
    const std::vector<DeviceResult>& m_results;
    TraceLogger& m_logger;
    CDeviceDatabase* m_textSource;
};

}  // namespace zb
