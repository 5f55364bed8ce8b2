/*
 * Opens the device database in fixed steps: the data source, then the session, then the version
 * read, then the table commands. Each failure closes what was opened before, so Connect leaves
 * either everything open or nothing. VisitCommands is the single list of commands shared by
 * opening and closing. Localized strings are fetched by a parameterized query on the open session
 * with a fallback language.
 */
#include "common/devicedb/CDeviceDatabase.h"

#include <cstring>

#include "platform/oledb/DatabaseLocation.h"
#include "platform/oledb/DynamicAccessor.h"
#include "platform/oledb/SqliteError.h"
#include "platform/oledb/Utf16Text.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/ReplaceAll.h"

namespace {

// Handed to DatabaseLocation as the registry key that may name the folder holding the data-link
// file.
constexpr const char* kRegistryKey = "SOFTWARE\\TALVEN\\Zentrobalt-Core";
constexpr const char* kVersionQuery = "SELECT [Version] FROM [ZBT_REVISION_HISTORY] ORDER BY [Date] DESC";
// The two placeholders are bound in order: the id, then the language.
constexpr const char* kStringQuery = "SELECT * FROM ZBT_STRINGS WHERE StringId = ? AND [Language] = ?";

}  // namespace

CDeviceDatabase::CDeviceDatabase() = default;

CDeviceDatabase::~CDeviceDatabase() = default;

HRESULT CDeviceDatabase::Connect()
{
    return Connect(zb::ProgramDirectory());
}

HRESULT CDeviceDatabase::Connect(const std::string& programDirectory)
{
    // Closing first lets Connect be called again on an open object.
    Close();
    const zb::DatabaseLocation location{programDirectory, kRegistryKey, "ZBTDB.udl", "ZBTDB.mdb", m_password};
    HRESULT hr = zb::OpenDatabase(m_dataSource, location);
    if (FAILED(hr))
        return hr;
    hr = m_session.Open(m_dataSource);
    if (FAILED(hr)) {
        // Only the data source is open at this point, so only it is closed.
        m_dataSource.Close();
        return hr;
    }
    hr = ReadVersion();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    // S_FALSE (table missing or empty) keeps the connection and shows the version as "?".
    if (hr != S_OK)
        std::strcpy(m_version, "?");
    return OpenCommands();
}

void CDeviceDatabase::Close()
{
    CloseCommands();
    m_session.Close();
    m_dataSource.Close();
}

HRESULT CDeviceDatabase::ReadVersion()
{
    // Zeroing first keeps m_version terminated whatever is copied below.
    std::memset(m_version, 0, sizeof m_version);
    zb::Command<zb::DynamicAccessor> command;
    const HRESULT hr = command.Open(m_session, kVersionQuery);
    if (FAILED(hr))
        return zb::IsReadFailure(hr) ? hr : S_FALSE;
    if (command.MoveFirst() != S_OK)
        return S_FALSE;
    std::string version;
    command.GetText(1, version);
    // At most 15 bytes, leaving the last byte zero.
    const auto kept = zb::Utf8Prefix(version, sizeof m_version - 1);
    std::memcpy(m_version, kept.data(), kept.size());
    return S_OK;
}

std::string CDeviceDatabase::GetString(int32_t stringId, const char* language, const char* fallbackLanguage)
{
    if (stringId < 1 || !language)
        return {};
    std::string text = QueryString(stringId, language);
    // The fallback is asked only when the first language gave an empty text.
    if (text.empty() && fallbackLanguage)
        text = QueryString(stringId, fallbackLanguage);
    return zb::ReplaceAll(zb::ReplaceAll(zb::ReplaceAll(std::move(text), "\\n", "\n"), "\\r", "\r"), "\\t", "\t");
}

std::string CDeviceDatabase::QueryString(int32_t stringId, const char* language)
{
    zb::Command<zb::DynamicAccessor> command;
    if (FAILED(command.Open(m_session, kStringQuery, {int64_t{stringId}, std::string(language)})))
        return {};
    std::string text;
    DBORDINAL ordinal = 0;
    // SELECT * gives no fixed ordinal, so the column is looked up by name.
    if (command.MoveFirst() == S_OK && command.GetOrdinal("StringValue", &ordinal))
        command.GetText(ordinal, text);
    return text;
}

template <class Visitor> bool CDeviceDatabase::VisitCommands(Visitor visit)
{
    // The order in which the commands are opened.
    return visit(m_deviceData) && visit(m_bendData) && visit(m_dataDualBent) && visit(m_dataSplitTube) &&
        visit(m_calculationModules) && visit(m_materials) && visit(m_dataTables) && visit(m_strings) &&
        visit(m_languages) && visit(m_dataCorvella) && visit(m_dataNimbrel) && visit(m_dataTessaline) &&
        visit(m_meterTypes);
}

HRESULT CDeviceDatabase::OpenCommands()
{
    HRESULT hr = S_OK;
    VisitCommands([&](auto& command) {
        // hr keeps the code of the last command tried, which is the failing one when opening stops
        // early.
        hr = command.Open(m_session);
        return SUCCEEDED(hr);
    });
    if (FAILED(hr))
        Close();
    return hr;
}

void CDeviceDatabase::CloseCommands()
{
    VisitCommands([](auto& command) {
        command.Close();
        // Answering true lets closing reach all thirteen commands.
        return true;
    });
}
