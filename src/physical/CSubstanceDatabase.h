#pragma once
// The connection to the unit-and-substance database (Units.mdb), on whose
// session every unit and substance query runs, with the database revision
// and the preparation of unit labels for display.
//
// Open looks for the data-link file "UNITS.udl" in the folder named by the
// registry value Path of HKEY_LOCAL_MACHINE\SOFTWARE\TALVEN\PLV32-Core, else
// in the program directory; failing that it opens "Units.mdb" in the program
// directory. It neither logs nor shows anything.
//
// The program keeps one object, g_substanceDb; the class is a plain object,
// so tests make their own.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/HResult.h"
#include "platform/oledb/DataSource.h"
#include "platform/oledb/Session.h"

class CSubstanceDatabase {
public:
    // The default of the unit-database password setting.
    static constexpr const char* kDefaultPassword = "wx3%pebblorunda";

    CSubstanceDatabase();
    virtual ~CSubstanceDatabase();

    CSubstanceDatabase(const CSubstanceDatabase&) = delete;
    CSubstanceDatabase& operator=(const CSubstanceDatabase&) = delete;

    // Opens the data source and the session in the program directory
    // (zb::ProgramDirectory); a negative answer means failure, and then
    // nothing stays open.
    HRESULT Open();
    // The same with a given program directory (ending in '/').
    HRESULT Open(const std::string& programDirectory);
    // Releases the session, then the data source; the revision stays cached.
    void Close();
    // True when all five unit tables open: an empty file or another
    // database opens as well, but is no unit-and-substance database.
    bool HasUnitTables() const { return SUCCEEDED(UnitTablesFailure()); }
    // The failure of the first unit table that does not open; S_OK when all do.
    HRESULT UnitTablesFailure() const;

    zb::Session& GetSession() { return m_session; }
    zb::DataSource& GetDataSource() { return m_dataSource; }

    // The newest revision text, read once and then cached; "?" (not cached)
    // when the revision table cannot be read or is empty.
    std::string GetRevision();
    // The failure of the last revision read when the table is there but its
    // rows could not be read (a bound of the reader, a damaged file): the
    // database is then unreadable, as when a unit table does not open. S_OK
    // otherwise, also for a missing or empty table.
    HRESULT RevisionReadFailure() const { return m_revisionReadFailure; }

    void SetPlainUnitLabels(int32_t flag) { m_plainUnitLabels = flag; }
    // The label as stored, or with its superscript digits made plain while
    // the plain-label flag is set.
    std::string FormatUnitLabel(std::string_view label) const;

    // The unit-database password setting, handed on in the initialisation
    // string; never logged.
    void SetPassword(std::string password) { m_password = std::move(password); }

private:
    zb::Session m_session;
    zb::DataSource m_dataSource;
    int32_t m_plainUnitLabels = 0;
    std::string m_revision;  // kept whole, however long
    HRESULT m_revisionReadFailure = S_OK;
    std::string m_password = kDefaultPassword;
};

// The label with every superscript three (U+00B3) made "3" and every
// superscript two (U+00B2) made "2"; other characters stay. Works on UTF-8
// characters, never on single bytes.
std::string RemoveSuperscripts(std::string_view label);
