/*
 * Copies the device database into DatabaseData: the fixed tables through their accessors, and the
 * named data tables that the database lists as grids of doubles. Load frees the previous data and
 * runs every table loader in a fixed order. Each loader reads its rows twice, first counting them
 * and then copying them, and Admit charges the bytes against one limit shared by the whole load.
 * Rows whose cells do not convert are left out and logged once, and module rows also create their
 * calculation objects. A failure does not stop the sequence; m_result keeps the last one, and Load
 * answers it.
 */
#include "core/server/DatabaseLoader.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "common/logging/TraceLogger.h"
#include "core/records/IZentrobalt_DeviceCalculation.h"
#include "platform/com/ComRuntime.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/SqlText.h"
#include "platform/oledb/SqliteError.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBoxService.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace zb {
namespace {

constexpr const char* kModuleErrorCaption = "Zentrobalt-Core Error";

// Declared ahead because the named-table HasUnconvertedCells logs the row's y value through it.
double CellValue(const DynamicAccessor& query, DBORDINAL ordinal);

// A row with a cell that does not convert (text in a number column, an
// integer out of range) would be computed with 0: it is logged with its
// table, column and key, and left out.
template <class Accessor> bool HasUnconvertedCells(const Accessor& accessor, const char* table, TraceLogger* logger)
{
    const auto& unconverted = accessor.UnconvertedColumns();
    if (logger) {
        // The text of the first column identifies the row in the log.
        const std::string key = accessor.CurrentCellText(1);
        for (const DBORDINAL ordinal : unconverted) {
            logger->Error("%s[%d] %s.%s of row %s does not convert: row left out", __FILE_NAME__, __LINE__, table,
                          accessor.ResultColumnName(ordinal).c_str(), key.c_str());
        }
    }
    return !unconverted.empty();
}

// The cells of a named-table row that hold something other than a number.
bool HasUnconvertedCells(const DynamicAccessor& query, const std::string& table, TraceLogger* logger)
{
    bool unconverted = false;
    for (DBORDINAL ordinal = 1; ordinal <= query.GetColumnCount(); ++ordinal) {
        DBSTATUS status = DBSTATUS_S_OK;
        // Only a cell that could not be converted counts; a column whose status cannot be read is
        // passed over.
        if (!query.GetStatus(ordinal, &status) || status != DBSTATUS_E_CANTCONVERTVALUE)
            continue;
        unconverted = true;
        if (logger) {
            logger->Error("%s[%d] %s.%s of row y=%f does not convert: row left out", __FILE_NAME__, __LINE__,
                          table.c_str(), std::string(query.GetColumnName(ordinal)).c_str(), CellValue(query, 1));
        }
    }
    return unconverted;
}

// A cell of a named table as a double, whatever number type its column has.
double CellValue(const DynamicAccessor& query, DBORDINAL ordinal)
{
    // The types are tried in this order; when none of them yields a value, the cell counts as 0.0.
    if (const double* value = query.GetValue<double>(ordinal))
        return *value;
    if (const float* value = query.GetValue<float>(ordinal))
        return *value;
    if (const int32_t* value = query.GetValue<int32_t>(ordinal))
        return *value;
    if (const int16_t* value = query.GetValue<int16_t>(ordinal))
        return *value;
    if (const int64_t* value = query.GetValue<int64_t>(ordinal))
        return static_cast<double>(*value);
    return 0.0;
}

// Rows belong to the table until one whose "001" and "y" are both negative.
bool IsDataRow(const DynamicAccessor& query)
{
    // Zero counts as positive: y = -1 with 001 = 0 is still data, but y = -1 with 001 = -0.5 ends
    // the table. A table with only the y column ends at its first negative y.
    const bool yPositive = CellValue(query, 1) >= 0.0;
    const bool firstPositive = query.GetColumnCount() >= 2 && CellValue(query, 2) >= 0.0;
    return yPositive || firstPositive;
}

bool HasTableHeader(const DynamicAccessor& query)
{
    // The columns must be y, 001, 002 and so on, in order: a table of four columns needs y, 001,
    // 002 and 003.
    if (query.GetColumnName(1) != "y")
        return false;
    for (DBORDINAL k = 2; k <= query.GetColumnCount(); ++k) {
        char expected[16];
        // Column k is expected as k - 1 with three digits, so column 2 is "001" and column 12 is
        // "011".
        std::snprintf(expected, sizeof expected, "%03d", static_cast<int>(k - 1));
        if (query.GetColumnName(k) != expected)
            return false;
    }
    return true;
}

HRESULT OpenDataTableQuery(const Session& session, const std::string& tableName, Command<DynamicAccessor>& query)
{
    // The name is quoted as an SQL identifier, and the rows come sorted by y, ascending.
    return query.Open(session, "SELECT * FROM " + QuoteSqlIdentifier(tableName) + " ORDER BY y");
}

}  // namespace

DatabaseLoader::DatabaseLoader(CDeviceDatabase& database, DatabaseData& data, TraceLogger& logger, size_t byteLimit)
    : m_database(database), m_data(data), m_logger(logger), m_byteLimit(byteLimit)
{ }

// Walks an accessor twice: once to count the rows up to the first invalid key,
// then to copy them. Every move clears the record first, so the move past the
// last row ends both walks. Rows with cells that do not convert
// are passed over (and reported by the second walk). The rows are kept only
// when their bytes are admitted.
template <class Accessor, class Row, class IsValid, class Copy>
void DatabaseLoader::ReadRows(const char* table, Accessor& accessor, std::vector<Row>& rows, IsValid isValid, Copy copy)
{
    size_t count = 0;
    for (HRESULT hr = accessor.MoveFirst(); SUCCEEDED(hr); hr = accessor.MoveNext()) {
        // This pass has no logger, so each left-out row is reported only once, by the copy pass.
        if (HasUnconvertedCells(accessor, table, nullptr))
            continue;
        if (!isValid(accessor))
            break;
        ++count;
        accessor.ClearRecord();
    }
    // Cleared before Admit, so a refused table is left empty instead of keeping old rows.
    rows.clear();
    if (!Admit(count * sizeof(Row), table))
        return;
    rows.reserve(count);
    for (HRESULT hr = accessor.MoveFirst(); SUCCEEDED(hr); hr = accessor.MoveNext()) {
        if (HasUnconvertedCells(accessor, table, &m_logger))
            continue;
        if (!isValid(accessor))
            break;
        // emplace_back gives the row its default values, and copy then fills only the fields it
        // names.
        copy(accessor, rows.emplace_back());
        accessor.ClearRecord();
    }
}

HRESULT DatabaseLoader::Load()
{
    // m_result and the byte count start fresh for each load, and the previous tables and module
    // objects are freed first.
    m_result = S_OK;
    m_loadedBytes = 0;
    m_data.Free();
    // This order decides which tables are charged first against the byte limit; once one table is
    // refused, every later table is refused too.
    LoadDevices();
    LoadBends();
    LoadDualBent();
    LoadSplitTube();
    LoadModules();
    LoadMaterials();
    LoadDataTables();
    LoadStrings();
    LoadLanguages();
    LoadCorvella();
    LoadNimbrel();
    LoadTessaline();
    return m_result;
}

void DatabaseLoader::LoadDevices()
{
    // Device rows are copied field by field; the first DeviceId below 1 ends the table.
    ReadRows(
        "ZBT_DEVICE_DATA", m_database.m_deviceData, m_data.pDevices, [](const auto& r) { return r.DeviceId >= 1; },
        [](const auto& r, DeviceRecord& row) {
            row.DeviceId = r.DeviceId;
            row.MeterType = r.MeterType;
            row.Sortorder = r.Sortorder;
            row.TALVEN = r.TALVEN;
            row.Harbinova = r.Harbinova;
            row.Quillamonte = r.Quillamonte;
            row.MaterialId = r.MaterialId;
            row.PipeSize = r.PipeSize;
            row.FlowPipeLength = r.FlowPipeLength;
            row.FlowPipeDiameter = r.FlowPipeDiameter;
            row.BaseError_Liquid = r.BaseError_Liquid;
            row.BaseError_Gaseous = r.BaseError_Gaseous;
            row.NominalError = r.NominalError;
            row.Temp_min = r.Temp_min;
            row.Temp_max = r.Temp_max;
            row.Press_max = r.Press_max;
            row.Flow_min = r.Flow_min;
            row.Flow_nom = r.Flow_nom;
            row.Flow_max = r.Flow_max;
            row.Density_max = r.Density_max;
            row.ExtraDataId = r.ExtraDataId;
            row.ModuleId = r.ModuleId;
        });
}

void DatabaseLoader::LoadBends()
{
    ReadRows(
        "ZBT_BEND_DATA", m_database.m_bendData, m_data.pBends, [](const auto& r) { return r.BendId >= 1; },
        [](const auto& r, BendRecord& row) { row = r; });
}

void DatabaseLoader::LoadDualBent()
{
    ReadRows(
        "ZBT_DATA_DUALBENT", m_database.m_dataDualBent, m_data.pDualBent,
        [](const auto& r) { return r.DualBentId >= 1; },
        [](const auto& r, DualBentRecord& row) {
            row.DualBentId = r.DualBentId;
            row.KGas = r.KGas;
            row.KWater = r.KWater;
            row.FactorA = r.FactorA;
            row.FactorB = r.FactorB;
            row.FactorC = r.FactorC;
            row.MultiplyKWater = static_cast<int32_t>(r.MultiplyKWater);  // yes is -1
        });
}

void DatabaseLoader::LoadSplitTube()
{
    ReadRows(
        "ZBT_DATA_SPLITTUBE", m_database.m_dataSplitTube, m_data.pSplitTube,
        [](const auto& r) { return r.SplitTubeId >= 1; }, [](const auto& r, SplitTubeRecord& row) { row = r; });
}

void DatabaseLoader::LoadModules()
{
    // this is captured so that each copied module row creates its calculation object. Only the
    // copy pass runs this, so only admitted rows get an object.
    ReadRows(
        "ZBT_CALCULATION_MODULES", m_database.m_calculationModules, m_data.pModules,
        [](const auto& r) { return r.ModuleId >= 1; },
        [this](const auto& r, CalculationModuleRecord& row) {
            row.ModuleId = r.ModuleId;
            row.ClassId = r.ClassId;
            row.ModuleName = r.ModuleName;
            CreateModule(row);
        });
}

void DatabaseLoader::CreateModule(CalculationModuleRecord& module)
{
    // Shows the failed step in a message box, leaves the row without a module object and marks the
    // load as failed; the row itself stays in pModules.
    const auto fail = [&](const char* step) {
        char text[256];
        // The text is cut at 255 characters when the module name is long.
        std::snprintf(text, sizeof text, "Failed to load module <%s>.\nError: %s(%s)", module.ModuleName.c_str(), step,
                      module.ClassId.c_str());
        CurrentMessageBoxService().Show(text, kModuleErrorCaption, MB_OK | MB_ICONERROR);
        module.pModule = nullptr;
        m_result = E_FAIL;
    };
    CLSID clsid{};
    if (!GuidFromString(module.ClassId, clsid)) {
        fail("CLSIDFromString");
        return;
    }
    // The module must be an in-process server that answers IID_IZentrobalt_DeviceCalculation; its
    // pointer lands in pModule.
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZentrobalt_DeviceCalculation,
                                        module.pModule.PutVoid());
    if (FAILED(hr))
        fail("CoCreateInstance");
}

void DatabaseLoader::LoadMaterials()
{
    ReadRows(
        "ZBT_MATERIALS", m_database.m_materials, m_data.pMaterials, [](const auto& r) { return r.MaterialId >= 1; },
        [](const auto& r, MaterialRecord& row) {
            row.MaterialId = r.MaterialId;
            row.Language = r.Language;
            row.MaterialName = r.MaterialName;
        });
}

bool DatabaseLoader::Admit(size_t bytes, const char* table)
{
    // Testing m_loadedBytes against the limit first keeps the subtraction from wrapping. With a
    // limit of 1000 and 600 bytes loaded, 400 bytes are admitted but 500 are refused.
    if (m_loadedBytes <= m_byteLimit && bytes <= m_byteLimit - m_loadedBytes) {
        m_loadedBytes += bytes;
        return true;
    }
    m_loadedBytes = m_byteLimit + 1;  // the tables after it stay empty too
    m_logger.Error("%s[%d] %s not loaded: more than %zu bytes", __FILE_NAME__, __LINE__, table, m_byteLimit);
    m_result = DB_E_ABORTLIMITREACHED;
    return false;
}

void DatabaseLoader::LoadDataTables()
{
    auto& list = m_database.m_dataTables;
    // Table names are the same in any case; one named twice would be loaded
    // again and again.
    std::set<std::string> listed;
    // The list ends at its first empty table name, or when a move fails.
    for (HRESULT hr = list.MoveFirst(); SUCCEEDED(hr) && !std::string(list.TableName).empty(); hr = list.MoveNext()) {
        // Names are compared in lower case, so Flow_A and FLOW_A are the same table, and the
        // second of them stops the whole list with STG_E_INVALIDHEADER.
        if (!listed.insert(AsciiToLower(list.TableName)).second) {
            m_logger.Error("%s[%d] Table %s is listed twice", __FILE_NAME__, __LINE__,
                           std::string(list.TableName).c_str());
            m_result = STG_E_INVALIDHEADER;
            return;
        }
        // A table that fails, including one refused by the byte limit, stops the list; the tables
        // loaded before it stay.
        const HRESULT loaded = LoadDataTable(list.TableName, list.InternalName);
        if (FAILED(loaded)) {
            m_result = loaded;
            return;
        }
        list.ClearRecord();
    }
}

HRESULT DatabaseLoader::LoadDataTable(const std::string& tableName, const std::string& internalName)
{
    Command<DynamicAccessor> query;
    if (const HRESULT hr = OpenDataTableQuery(m_database.GetSession(), tableName, query); FAILED(hr)) {
        m_logger.Trace("%s[%d] Table not loaded:0x%08X", __FILE_NAME__, __LINE__, static_cast<unsigned>(hr));
        return hr;
    }
    m_logger.Trace("%s[%d] Creating table:%s", __FILE_NAME__, __LINE__, internalName.c_str());
    // A table whose header does not fit is not loaded, and its failure stops the list.
    if (!HasTableHeader(query))
        return STG_E_INVALIDHEADER;

    const auto columns = static_cast<int32_t>(query.GetColumnCount());
    int32_t rows = 0;
    // The count stops at the first row that is not data, or when a move answers anything but S_OK;
    // rows that do not convert are passed over.
    for (HRESULT hr = query.MoveFirst(); hr == S_OK && IsDataRow(query); hr = query.MoveNext()) {
        if (!HasUnconvertedCells(query, tableName, nullptr))
            ++rows;
    }

    // Every cell is a double, so 5 columns by 100 rows ask for 4000 bytes. A refusal answers
    // m_result, which Admit has just set to DB_E_ABORTLIMITREACHED.
    if (!Admit(static_cast<size_t>(columns) * static_cast<size_t>(rows) * sizeof(double), tableName.c_str()))
        return m_result;
    DataTable table;
    table.SetName(internalName);
    table.SetSize(columns, rows);
    int32_t row = 0;
    // row < rows keeps the copy within the size set above; the y column is copied too, as column
    // 0.
    for (HRESULT hr = query.MoveFirst(); hr == S_OK && row < rows && IsDataRow(query); hr = query.MoveNext()) {
        if (HasUnconvertedCells(query, tableName, &m_logger))
            continue;
        for (int32_t column = 0; column < columns; ++column)
            table.Cell(row, column) = CellValue(query, static_cast<DBORDINAL>(column + 1));
        ++row;
    }
    query.Close();
    // The table joins dataTables only once all its rows are copied.
    m_data.dataTables.push_back(std::move(table));
    m_logger.Trace("%s[%d] Table loaded maxX=%d, maxY=%d", __FILE_NAME__, __LINE__, columns, rows);
    return S_OK;
}

void DatabaseLoader::LoadStrings()
{
    ReadRows(
        "ZBT_STRINGS", m_database.m_strings, m_data.pStrings, [](const auto& r) { return r.StringId >= 1; },
        [](const auto& r, StringRecord& row) {
            row.StringId = r.StringId;
            row.Language = r.Language;
            row.StringValue = r.StringValue;
        });
}

void DatabaseLoader::LoadLanguages()
{
    // A language row ends the table at the first empty LanguageId, not at a key below 1.
    ReadRows(
        "ZBT_LANGUAGES", m_database.m_languages, m_data.pLanguages,
        [](const auto& r) { return !std::string(r.LanguageId).empty(); },
        [](const auto& r, LanguageRecord& row) {
            row.LanguageId = r.LanguageId;
            row.LanguageName = r.LanguageName;
        });
}

void DatabaseLoader::LoadCorvella()
{
    // The accessor's record is assigned to the row as a whole, so every field of the row is taken
    // over.
    ReadRows(
        "ZBT_DATA_CORVELLA", m_database.m_dataCorvella, m_data.pCorvella, [](const auto& r) { return r.DataId >= 1; },
        [](const auto& r, CorvellaRecord& row) { row = r; });
}

void DatabaseLoader::LoadNimbrel()
{
    ReadRows(
        "ZBT_DATA_NIMBREL", m_database.m_dataNimbrel, m_data.pNimbrel, [](const auto& r) { return r.DataId >= 1; },
        [](const auto& r, NimbrelRecord& row) { row = r; });
}

void DatabaseLoader::LoadTessaline()
{
    ReadRows(
        "ZBT_DATA_TESSALINE", m_database.m_dataTessaline, m_data.pTessaline,
        [](const auto& r) { return r.DataId >= 1; }, [](const auto& r, TessalineRecord& row) { row = r; });
}

}  // namespace zb
