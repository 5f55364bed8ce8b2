#pragma once
// The tube materials of the device database that the meters page offers as
// tick boxes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDeviceDatabase;

struct Material {
    std::int32_t id = 0;
    std::string name;
};

// The materials named in that language, by ID; nothing when the query fails.
std::optional<std::vector<Material>> MaterialsInLanguage(CDeviceDatabase& database, const std::string& language);
