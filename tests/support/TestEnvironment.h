#pragma once
// Every test process runs in a private scratch tree: the registry, the XDG
// folders and the temporary folder all point into it, so no test touches the
// user's files and tests can run in parallel.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zb::test {

// Root of this process's scratch tree (created at start, removed at exit).
const std::filesystem::path& ScratchDir();

// A new empty folder inside the scratch tree.
std::filesystem::path MakeTempDir(std::string_view prefix = "t");

// A new empty folder inside the scratch tree, mode 0700, whose path has
// `length` characters, or as few above that as a long scratch tree allows.
std::filesystem::path MakeLongTempDir(size_t length);

// The source tree and the build's program folder (programs, modules, databases).
std::filesystem::path SourceDir();
std::filesystem::path BinDir();

// Points ZENTROBALT_REGISTRY_DIR, XDG_* and TMPDIR into a fresh scratch tree.
void SetUpScratchEnvironment();
void RemoveScratchEnvironment();

}  // namespace zb::test
