#pragma once
// Every test process runs in a private scratch tree: the registry, the XDG
// folders, the home and the temporary folder all point into it, so no test
// touches the user's files and tests can run in parallel. It also runs in
// English, whatever language the user's locale asks for.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zb::test {

// Root of this process's scratch tree (created at start, removed at exit).
const std::filesystem::path& ScratchDir();

// A new empty folder inside the scratch tree.
std::filesystem::path MakeTempDir(std::string_view prefix = "t");

// A new empty folder of this process's in /tmp itself, removed at exit: its
// path is short and other users can reach it, whatever TMPDIR the user has.
std::filesystem::path MakeTempDirInTmp();

// A new empty folder, mode 0700, whose path has `length` characters, or as
// few above that as /tmp allows: inside the scratch tree where that is short
// enough, else in /tmp.
std::filesystem::path MakeLongTempDir(size_t length);

// A new private (0700) folder for a session's sockets: `preferred` while the
// program's sockets fit in it, else one in /tmp, so that however long TMPDIR
// is, the program never falls back to its own folder in /tmp itself.
std::filesystem::path MakeRuntimeDir(const std::filesystem::path& preferred);

// The source tree and the build's program folder (programs, modules, databases).
std::filesystem::path SourceDir();
std::filesystem::path BinDir();

// Points ZENTROBALT_REGISTRY_DIR, HOME, XDG_* and TMPDIR into a fresh
// scratch tree and sets an English locale.
void SetUpScratchEnvironment();
void RemoveScratchEnvironment();

}  // namespace zb::test
