#pragma once
// Projects and results for the model and document tests, and a field-by-field
// comparison that names the field that differs.
#include "app/model/CProjectData.h"
#include "physical/PhysicalGlobals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zb::test {

// A result table: flows in row 0, one curve per further row.
DataTable ResultTable(const char* name, int columns, int rows, double scale);

MeterResult SampleResult(const std::string& meter, double scale);

// The project's internal values as the data page reckons them from its
// numbers, as the program saves them.
void ReckonInternalValues(CProjectData& project);

// A gas project with every field away from its default, user units, two
// results sized for its maximum flow of which the second is selected, and
// the inputs remembered.
CProjectData SampleProject();

std::vector<std::uint8_t> TableBytes(const DataTable& table);

// Field by field; doubles within 1e-6 (the document keeps six decimals).
void ExpectSameResult(const MeterResult& expected, const MeterResult& actual, const std::string& where);
void ExpectSameProject(const CProjectData& expected, const CProjectData& actual);

}  // namespace zb::test
