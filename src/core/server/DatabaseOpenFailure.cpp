/*
 * Turns the failure code from opening the device database into the message shown to the user. Four
 * known codes get a fixed sentence each, and any other code is printed as hex with a hint to check
 * the configuration file.
 */
#include "core/server/DatabaseOpenFailure.h"

#include <cstdint>
#include <cstdio>

namespace zb {

std::string DatabaseOpenFailureText(HRESULT failure)
{
    switch (failure) {
    case DB_E_ERRORSINCOMMAND: return "Could not open the Database!\nError in SQL-Statement!";
    case DB_E_PARAMNOTOPTIONAL: return "Could not open the Database!\nTable-Structure is not up to date!";
    case STG_E_FILENOTFOUND: return "Could not open the Database!\nConfiguration-File not found!";
    case STG_E_INVALIDHEADER: return "Could not open the Database!\nOne of the DataTables has a wrong structure!";
    default: break;
    }
    char text[128];
    // The cast prints a negative HRESULT as eight hex digits rather than with a sign, so the text
    // stays well within 128 bytes.
    std::snprintf(text, sizeof text, "Could not open the Database!\nError: %08x\nCheck the DB-Configuration file!",
                  static_cast<uint32_t>(failure));
    return text;
}

}  // namespace zb
