#pragma once
// The tests that decide whether a device is calculated for a sizing request:
// private label, meter type, model, material, size, temperature, pressure and
// flow, in this order. The first failing test writes its trace line.
#include "core/records/ApplicationData.h"
#include "core/records/DeviceRecord.h"
#include "core/records/MaterialRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TraceLogger;

// MaterialId of the first row in `language` whose name equals `name` (exact)
// or matches it as a pattern, both lower-cased (not exact); 0 when none does.
int32_t GetMaterialId(const std::vector<MaterialRecord>& materials, std::string_view name, std::string_view language,
                      bool exact);

namespace zb {

class DeviceFilter {
public:
    DeviceFilter(const ApplicationData& data, const std::vector<MaterialRecord>& materials, TraceLogger& logger);

    // `name` is the device's name under the current private label.
    bool Admits(const DeviceRecord& device, const std::string& name);

private:
    bool MatchesModel(const std::string& name) const;
    bool MatchesMaterial(const DeviceRecord& device) const;
    bool MatchesSize(const DeviceRecord& device) const;

    const ApplicationData& m_data;
    const std::vector<MaterialRecord>& m_materials;
    TraceLogger& m_logger;
};

}  // namespace zb
