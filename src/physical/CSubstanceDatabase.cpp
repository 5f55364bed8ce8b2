#include "physical/CSubstanceDatabase.h"

#include "common/recordset/CDynamicRecordSetOleDb.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/DatabaseLocation.h"
#include "platform/oledb/DynamicAccessor.h"
#include "platform/paths/ProgramPaths.h"

namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\TALVEN\\PLV32-Core";
constexpr const char* kRevisionQuery = "SELECT Revision FROM MDB_REVISIONS ORDER BY RevisionDate DESC";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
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
    if (FAILED(command.Open(m_session, kRevisionQuery)) || command.MoveFirst() != S_OK)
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
    std::string text(label);
    ReplaceAll(text, "\u00B3", "3");
    ReplaceAll(text, "\u00B2", "2");
    return text;
}
