#pragma once
// The process's access to the device database: finds and opens it
// read-only, opens one session, reads the database version, opens the
// thirteen table commands in a fixed order, lends its session to other
// queries and looks up localized texts.
//
// Connect looks for the data-link file "ZBTDB.udl" in the folder named by
// the registry value Path of HKEY_LOCAL_MACHINE\SOFTWARE\TALVEN\Zentrobalt-Core,
// else in the program directory; failing that it opens "ZBTDB.mdb" in the
// program directory. It neither logs nor shows anything.
//
// Each program keeps one object for its life; the class is a plain object,
// so tests make their own.
#include <string>

#include "common/devicedb/CBendDataAccessor.h"
#include "common/devicedb/CCalculationModulesAccessor.h"
#include "common/devicedb/CDataCorvellaAccessor.h"
#include "common/devicedb/CDataDualBentAccessor.h"
#include "common/devicedb/CDataNimbrelAccessor.h"
#include "common/devicedb/CDataSplitTubeAccessor.h"
#include "common/devicedb/CDataTablesAccessor.h"
#include "common/devicedb/CDataTessalineAccessor.h"
#include "common/devicedb/CDeviceDataAccessor.h"
#include "common/devicedb/CLanguagesAccessor.h"
#include "common/devicedb/CMaterialsAccessor.h"
#include "common/devicedb/CMeterTypesAccessor.h"
#include "common/devicedb/CStringsAccessor.h"
#include "platform/com/HResult.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/DataSource.h"
#include "platform/oledb/Session.h"

class CDeviceDatabase {
public:
    // The default of the device-database password setting.
    static constexpr const char* kDefaultPassword = "qv7#plinthor";

    CDeviceDatabase();
    virtual ~CDeviceDatabase();

    CDeviceDatabase(const CDeviceDatabase&) = delete;
    CDeviceDatabase& operator=(const CDeviceDatabase&) = delete;

    // Opens everything, looking in the program directory (zb::ProgramDirectory:
    // the executable's folder, without a last folder named like a build
    // configuration). On failure nothing stays open and the answer is the code of
    // the last opening attempt, of the session, of a revision table whose rows
    // cannot be read, or of the first command that failed.
    HRESULT Connect();
    // The same with a given program directory (ending in '/').
    HRESULT Connect(const std::string& programDirectory);

    // Closes the commands, the session and the data source; the version stays.
    void Close();

    zb::Session& GetSession() { return m_session; }
    zb::DataSource& GetDataSource() { return m_dataSource; }

    // Reads the version of the newest revision into m_version (at most 15
    // bytes): S_OK; S_FALSE when the table is missing or empty; the failure
    // when the table is there but its rows cannot be read.
    HRESULT ReadVersion();

    // The text with that id in the language, else in the fallback language,
    // else empty; the two-character escapes \n, \r and \t become line feed,
    // carriage return and tab. An id below 1 or a null language gives the
    // empty text without a query.
    std::string GetString(int32_t stringId, const char* language, const char* fallbackLanguage);

    // The device-database password setting, handed to the database in the
    // initialisation string; never logged.
    void SetPassword(std::string password) { m_password = std::move(password); }

    zb::Session m_session;
    zb::DataSource m_dataSource;
    char m_version[16] = {};
    zb::Command<CDeviceDataAccessor> m_deviceData;
    zb::Command<CBendDataAccessor> m_bendData;
    zb::Command<CDataDualBentAccessor> m_dataDualBent;
    zb::Command<CDataSplitTubeAccessor> m_dataSplitTube;
    zb::Command<CCalculationModulesAccessor> m_calculationModules;
    zb::Command<CMaterialsAccessor> m_materials;
    zb::Command<CDataTablesAccessor> m_dataTables;
    zb::Command<CStringsAccessor> m_strings;
    zb::Command<CLanguagesAccessor> m_languages;
    zb::Command<CDataCorvellaAccessor> m_dataCorvella;
    zb::Command<CDataNimbrelAccessor> m_dataNimbrel;
    zb::Command<CDataTessalineAccessor> m_dataTessaline;
    zb::Command<CMeterTypesAccessor> m_meterTypes;

private:
    // Calls visit(command) for the thirteen commands in their order while it answers true.
    template <class Visitor> bool VisitCommands(Visitor visit);
    HRESULT OpenCommands();
    void CloseCommands();
    // StringValue of the first row for that id and language; empty when none.
    std::string QueryString(int32_t stringId, const char* language);

    std::string m_password = kDefaultPassword;
};
