#pragma once
// Loads the device database into the core's memory: the row tables through
// the device database's accessors, the named 2-D tables through queries of
// their own, and one object of each calculation module the modules table lists.
#include "core/records/DatabaseData.h"
#include "platform/com/HResult.h"

#include <string>

class CDeviceDatabase;
class TraceLogger;

namespace zb {

class DatabaseLoader {
public:
    DatabaseLoader(CDeviceDatabase& database, DatabaseData& data, TraceLogger& logger);

    // Frees what was loaded before, then loads everything that can be loaded.
    // S_OK; E_FAIL when a module could not be created; the query's failure or
    // STG_E_INVALIDHEADER for a named table (which ends the named tables).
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

    CDeviceDatabase& m_database;
    DatabaseData& m_data;
    TraceLogger& m_logger;
    HRESULT m_result = S_OK;
};

}  // namespace zb
