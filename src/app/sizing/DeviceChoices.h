#pragma once
// What the device database offers the pages to choose from: the meter types
// of the preselection page and the tube materials of the meters page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDeviceDatabase;

// The private label whose names the program shows and sends to the core.
inline constexpr const char* kPrivateLabel = "TALVEN";

struct MeterTypeChoice {
    std::int32_t id = 0;
    std::string label;  // the private label's name of the type
};

// The first meter types in the database's order, at most that many, up to
// the first row without a positive ID; none when the table cannot be opened.
std::vector<MeterTypeChoice> MeterTypeChoices(CDeviceDatabase& database, std::size_t most);

struct Material {
    std::int32_t id = 0;
    std::string name;
};

// The materials named in that language, by ID; nothing when the query fails.
std::optional<std::vector<Material>> MaterialsInLanguage(CDeviceDatabase& database, const std::string& language);
