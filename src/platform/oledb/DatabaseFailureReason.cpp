/*
 * Turns an HRESULT from opening or reading a database into a short phrase for messages, with one
 * phrase for each failure code that DataSource and the read bounds return.
 */
#include "platform/oledb/DatabaseFailureReason.h"

#include <cstdint>
#include <cstdio>

#include "platform/oledb/DataSource.h"
#include "platform/oledb/SqliteError.h"

namespace zb {

std::string DatabaseFailureReason(HRESULT failure)
{
    switch (failure) {
    case STG_E_FILENOTFOUND: return "the database file or its data link was not found";
    case E_FAIL: return "the file is no database, or it is damaged";
    case STG_E_INVALIDHEADER: return "a table has a wrong structure, or the file holds more than plain tables";
    case STG_E_DOCFILECORRUPT:
        return "SQLite's structure check refused it (damaged or crafted pages, or a schema beyond the bounds)";
    case STG_E_DOCFILETOOLARGE:
        // The numbers come from DataSource's constants, so the text stays in step with the bounds,
        // for example 67108864 bytes for the file.
        return "the file is larger than " + std::to_string(DataSource::kMaxFileBytes) + " bytes, or its schema than " +
            std::to_string(DataSource::kMaxSchemaBytes) + " bytes or " + std::to_string(DataSource::kMaxSchemaObjects) +
            " objects";
    case DB_E_NOTABLE: return "a table is missing";
    case DB_E_PARAMNOTOPTIONAL: return "a column is missing";
    case DB_E_ERRORSINCOMMAND: return "a command on it was refused";
    case DB_E_ABORTLIMITREACHED:
        return "reading it passed a bound (the steps of a statement, the length of a value or the bytes of the "
               "rows)";
    case E_OUTOFMEMORY: return "reading it passed the memory bound";
    default: break;
    }
    // Any other code is shown as "failure 0x" and eight hex digits, which fits in 48 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "failure 0x%08x", static_cast<uint32_t>(failure));
    return text;
}

}  // namespace zb
