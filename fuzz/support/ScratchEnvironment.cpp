// Every fuzz program, under libFuzzer or the replay, runs with its home, XDG
// folders, temporary folder and registry in its scratch folder: the code it
// drives writes logs, locks and caches there, never among the user's files.
// Set before main, so that it holds before libFuzzer or a target's own
// initialisation reads any of them.
#include <stdlib.h>

#include <filesystem>

#include "ScratchFolder.h"

namespace {

bool UseScratchEnvironment()
{
    namespace fs = std::filesystem;
    const fs::path& scratch = zb::fuzz::Scratch();
    const struct {
        const char* variable;
        const char* folder;
    } kFolders[] = {{"ZENTROBALT_REGISTRY_DIR", "registry"},
                    {"HOME", "home"},
                    {"XDG_CONFIG_HOME", "config"},
                    {"XDG_DATA_HOME", "data"},
                    {"XDG_STATE_HOME", "state"},
                    {"XDG_CACHE_HOME", "cache"},
                    {"XDG_RUNTIME_DIR", "runtime"},
                    {"TMPDIR", "tmp"}};
    for (const auto& [variable, folder] : kFolders) {
        fs::create_directories(scratch / folder);
        ::setenv(variable, (scratch / folder).c_str(), 1);
    }
    // As a session's: a runtime folder that others may enter is not taken for
    // sockets and locks.
    fs::permissions(scratch / "runtime", fs::perms::owner_all);
    return true;
}

[[maybe_unused]] const bool g_inScratch = UseScratchEnvironment();

}  // namespace
