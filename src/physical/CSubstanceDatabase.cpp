/*
 * Opens the unit database as a data source plus a session on it, closing any earlier pair first
 * and releasing the data source again when the session fails, so nothing stays half open. The
 * session then serves two reads. One probe opens each of five unit tables in turn and stops at the
 * first failure. The revision read caches the text of the first row. Labels are passed through
 * RemoveSuperscripts only while the plain-label flag is nonzero.
 */
#include "physical/CSubstanceDatabase.h"

#include "common/recordset/CDynamicRecordSetOleDb.h"
#include "physical/CFactorUDensityAccessor.h"
#include "physical/CFactorUFlowRateAccessor.h"
#include "physical/CFactorUPressureAccessor.h"
#include "physical/CFactorUTemperatureAccessor.h"
#include "physical/CFactorUViscosityAccessor.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/DatabaseLocation.h"
#include "platform/oledb/DynamicAccessor.h"
#include "platform/oledb/SqliteError.h"
#include "platform/paths/ProgramPaths.h"

namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\TALVEN\\PLV32-Core";
constexpr const char* kRevisionQuery = "SELECT Revision FROM MDB_REVISIONS ORDER BY RevisionDate DESC";

// Opens the accessor's own command only to learn whether its table can be read; only the HRESULT
// is kept.
template <class Accessor> HRESULT OpenTable(const zb::Session& session)
{
    zb::Command<Accessor> command;
    return command.Open(session);
}

}  // namespace

CSubstanceDatabase::CSubstanceDatabase() = default;

CSubstanceDatabase::~CSubstanceDatabase() = default;

HRESULT CSubstanceDatabase::Open()
{
    return Open(zb::ProgramDirectory());
}

HRESULT CSubstanceDatabase::Open(const std::string& programDirectory)
{
    // Closing first lets a second Open on another directory replace the earlier pair.
    Close();
    const zb::DatabaseLocation location{programDirectory, kRegistryKey, "UNITS.udl", "Units.mdb", m_password};
    HRESULT hr = zb::OpenDatabase(m_dataSource, location);
    if (FAILED(hr))
        return hr;
    hr = m_session.Open(m_dataSource);
    if (FAILED(hr))
        m_dataSource.Close();
    return hr;
}

HRESULT CSubstanceDatabase::UnitTablesFailure() const
{
    // The order decides which failure is reported: temperature, pressure, density, viscosity, then
    // flow rate.
    for (const auto open : {OpenTable<CFactorUTemperatureAccessor>, OpenTable<CFactorUPressureAccessor>,
                            OpenTable<CFactorUDensityAccessor>, OpenTable<CFactorUViscosityAccessor>,
                            OpenTable<CFactorUFlowRateAccessor>}) {
        if (const HRESULT hr = open(m_session); FAILED(hr))
            return hr;
    }
    return S_OK;
}

void CSubstanceDatabase::Close()
{
    m_session.Close();
    m_dataSource.Close();
}

std::string CSubstanceDatabase::GetRevision()
{
    if (!m_revision.empty())
        return m_revision;
    zb::Command<zb::DynamicAccessor> command;
    const HRESULT hr = command.Open(m_session, kRevisionQuery);
    // A missing table or another open failure is stored as S_OK; only failures that IsReadFailure
    // reports are kept.
    m_revisionReadFailure = zb::IsReadFailure(hr) ? hr : S_OK;
    // Returns "?" without caching it, so the next call queries again.
    if (FAILED(hr) || command.MoveFirst() != S_OK)
        return "?";
    m_revision = GetColumnString(&command, 1);
    return m_revision;
}

std::string CSubstanceDatabase::FormatUnitLabel(std::string_view label) const
{
    return m_plainUnitLabels != 0 ? RemoveSuperscripts(label) : std::string(label);
}

std::string RemoveSuperscripts(std::string_view label)
{
    // U+00B2 and U+00B3 are C2 B2 and C2 B3 in UTF-8; C2 only ever starts a
    // character, so a match is never the tail of another one.
    std::string text;
    text.reserve(label.size());
    // For example, "m\xC2\xB3/h" becomes "m3/h"; a lone C2 at the end is copied unchanged because
    // the k + 1 check fails.
    for (size_t k = 0; k < label.size(); ++k) {
        const bool superscript =
            label[k] == '\xC2' && k + 1 < label.size() && (label[k + 1] == '\xB2' || label[k + 1] == '\xB3');
        if (superscript) {
            text += label[k + 1] == '\xB2' ? '2' : '3';
            ++k;
        } else {
            text += label[k];
        }
    }
    return text;
}
