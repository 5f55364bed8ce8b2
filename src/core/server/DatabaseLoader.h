#pragma once
// Loads the device database into the core's memory: the row tables through
// the device database's accessors, the named 2-D tables through queries of
// their own, and one object of each calculation module the modules table lists.
#include "core/records/DatabaseData.h"
#include "platform/com/HResult.h"

#include <cstddef>
#include <string>
#include <vector>

class CDeviceDatabase;
class TraceLogger;

namespace zb {

class DatabaseLoader {
public:
    // The most bytes of rows and table cells one load may keep: far above the
    // shipped catalogue (some hundred KB) and one a thousand times its size
    // (some 15 MB), so that a file cannot make the core take the machine's
    // memory.
    static constexpr size_t kDefaultByteLimit = size_t{256} * 1024 * 1024;

    DatabaseLoader(CDeviceDatabase& database, DatabaseData& data, TraceLogger& logger,
                   size_t byteLimit = kDefaultByteLimit);

    // Frees what was loaded before, then loads everything that can be loaded.
    // S_OK; E_FAIL when a module could not be created; the query's failure or
    // STG_E_INVALIDHEADER for a named table (which ends the named tables),
    // also for one the list names a second time; DB_E_ABORTLIMITREACHED once
    // the byte limit is reached (every table from there on stays empty).
    // The last failure wins.
    HRESULT Load();

private:
    void LoadDevices();
    void LoadBends();
    void LoadDualBent();
    void LoadSplitTube();
    void LoadModules();
    void LoadMaterials();
    void LoadDataTables();
    void LoadStrings();
    void LoadLanguages();
    void LoadCorvella();
    void LoadNimbrel();
    void LoadTessaline();

    // Creates the row's module object; a failure shows a message box.
    void CreateModule(CalculationModuleRecord& module);
    // Loads one named table; a failure code ends the named tables.
    HRESULT LoadDataTable(const std::string& tableName, const std::string& internalName);
    template <class Accessor, class Row, class IsValid, class Copy>
    void ReadRows(const char* table, Accessor& accessor, std::vector<Row>& rows, IsValid isValid, Copy copy);
    // Counts bytes about to be kept; false (and the failure) past the limit.
    bool Admit(size_t bytes, const char* table);

    CDeviceDatabase& m_database;
    DatabaseData& m_data;
    TraceLogger& m_logger;
    size_t m_byteLimit;
    size_t m_loadedBytes = 0;
    HRESULT m_result = S_OK;
};

}  // namespace zb
