#pragma once
// The results the main program reads of every sizing result, in the order it
// reads them. The core answers each by name; its proxy fetches them for many
// results at once.
#include <array>
#include <cstddef>
#include <string_view>

namespace zb {

enum class CoreResultId : size_t {
    DeviceId,
    DeviceDbId,
    MinValidFlow,
    MaxValidFlow,
    ChokedFlowLimitValue,
    MaxVelocityLimitValue,
    ErrorGraphData,
    VelocityGraphData,
    PressureDropGraphData,
    ErrorTable,
    VelocityTable,
    PressureDropTable,
};

inline constexpr std::array<std::string_view, 12> kCoreResultNames = {
    "DeviceId",       "DeviceDbId",           "MinValidFlow",
    "MaxValidFlow",   "ChokedFlowLimitValue", "MaxVelocityLimitValue",
    "ErrorGraphData", "VelocityGraphData",    "PressureDropGraphData",
    "ErrorTable",     "VelocityTable",        "PressureDropTable",
};

constexpr std::string_view CoreResultName(CoreResultId result)
{
    return kCoreResultNames[static_cast<size_t>(result)];
}

}  // namespace zb
