#pragma once
// Shared pieces of the graph tests: result tables shaped like the modules'
// and the sample device database as a source of caption texts.
#include "common/datatable/DataTable.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "support/Djpeg.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zb::test {

// Row 0: flows from..to in equal steps over columns; one further row per curve function.
DataTable MakeResultTable(double from, double to, int columns,
                          const std::vector<std::function<double(double)>>& curves);

// The sample device database, connected once per process.
CDeviceDatabase& SampleDatabase();

// A copy of the sample database whose texts of the given ids (English) are
// replaced, connected; kept alive by the returned pointer.
std::unique_ptr<CDeviceDatabase> DatabaseWithTexts(const std::vector<std::pair<int, std::string>>& texts);

}  // namespace zb::test
