/*
 * Tests two pure helpers for server start: ParseServerCommand picks registering, unregistering or
 * serving from a command line, and DatabaseOpenFailureText turns the failure code from opening the
 * database into the text shown to the user.
 */
#include "core/server/DatabaseOpenFailure.h"
#include "core/server/ServerCommandLine.h"

#include <gtest/gtest.h>

namespace {

using zb::ServerCommand;

TEST(ServerCommandLineTest, FindsTheRegistrationWordsAnywhereInAnyCase)
{
    struct Case {
        const char* line;
        ServerCommand command;
    };
    // The words are searched as substrings without case, so "xregserverx" registers while "REG
    // SERVER" does not. Since "unregserver" contains "regserver", unregistering must win whenever
    // both words are present.
    const Case cases[] = {
        {"REGSERVER", ServerCommand::Register},
        {"/RegServer", ServerCommand::Register},
        {"-Embedding 3 xregserverx", ServerCommand::Register},
        {"UNREGSERVER", ServerCommand::Unregister},
        {"-unRegServer", ServerCommand::Unregister},
        {"regserver unregserver", ServerCommand::Unregister},  // unregistering wins
        {"-Embedding 3", ServerCommand::Serve},
        {"", ServerCommand::Serve},
        {"REG SERVER", ServerCommand::Serve},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::ParseServerCommand(c.line), c.command) << c.line;
}

TEST(DatabaseOpenFailureTest, NamesTheKnownFailuresAndShowsOthersInHex)
{
    struct Case {
        HRESULT failure;
        const char* text;
    };
    // Four codes get a named reason; any other code is shown as eight lower-case hex digits
    // without a prefix, for example E_FAIL as 80004005.
    const Case cases[] = {
        {DB_E_ERRORSINCOMMAND, "Could not open the Database!\nError in SQL-Statement!"},
        {DB_E_PARAMNOTOPTIONAL, "Could not open the Database!\nTable-Structure is not up to date!"},
        {STG_E_FILENOTFOUND, "Could not open the Database!\nConfiguration-File not found!"},
        {STG_E_INVALIDHEADER, "Could not open the Database!\nOne of the DataTables has a wrong structure!"},
        {E_FAIL, "Could not open the Database!\nError: 80004005\nCheck the DB-Configuration file!"},
        {DB_E_NOTABLE, "Could not open the Database!\nError: 80040e37\nCheck the DB-Configuration file!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::DatabaseOpenFailureText(c.failure), c.text);
}

}  // namespace
