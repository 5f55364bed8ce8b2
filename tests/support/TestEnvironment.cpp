#include "support/TestEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zb::test {
namespace {

std::filesystem::path g_scratch;
std::filesystem::path g_scratchInTmp;  // made on first use
pid_t g_owner = 0;

void SetEnv(const char* name, const std::filesystem::path& value)
{
    std::filesystem::create_directories(value);
    ::setenv(name, value.c_str(), 1);
}

std::filesystem::path MakeScratchRoot(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "zbtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test scratch folder in " + parent.string());
    return pattern;
}

// The tests compare the program's English texts; the program (and every
// tool it starts) would otherwise speak the user's language.
void UseEnglishLocale()
{
    std::vector<std::string> names;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("LC_") || variable.starts_with("LANGUAGE="))
            names.emplace_back(variable.substr(0, variable.find('=')));
    }
    for (const std::string& name : names)
        ::unsetenv(name.c_str());
    ::setenv("LANG", "C.UTF-8", 1);
}

}  // namespace

const std::filesystem::path& ScratchDir()
{
    return g_scratch;
}

std::filesystem::path MakeTempDir(std::string_view prefix)
{
    static std::atomic<int> counter{0};
    auto dir = g_scratch / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path MakeTempDirInTmp()
{
    static std::atomic<int> counter{0};
    if (g_scratchInTmp.empty()) {
        g_scratchInTmp = MakeScratchRoot("/tmp");
        std::filesystem::permissions(g_scratchInTmp, std::filesystem::perms(0711));
    }
    auto dir = g_scratchInTmp / std::to_string(counter++);
    std::filesystem::create_directory(dir);
    return dir;
}

std::filesystem::path MakeLongTempDir(size_t length)
{
    constexpr size_t kLongestName = 200;
    std::filesystem::path dir = MakeTempDir("long");
    // One character short leaves no room for "/" and a name.
    if (dir.native().size() + 1 >= length)
        dir = MakeTempDirInTmp();
    while (dir.native().size() < length) {
        const size_t rest = length - dir.native().size() - 1;  // after the next '/'
        // A long rest keeps at least one character for the name after this one.
        const size_t name = rest <= kLongestName ? std::max<size_t>(rest, 1) : std::min(kLongestName, rest - 2);
        dir /= std::string(name, 'd');
    }
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    return dir;
}

std::filesystem::path MakeRuntimeDir(const std::filesystem::path& preferred)
{
    // The instance channel's 52-character name, its '/' and the byte Qt keeps
    // within the kernel's 107.
    constexpr size_t kLongestRuntimeDir = 107 - 1 - 52 - 1;
    const std::filesystem::path dir =
        preferred.native().size() <= kLongestRuntimeDir ? preferred : MakeTempDirInTmp() / "runtime";
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    return dir;
}

std::filesystem::path SourceDir()
{
    return ZB_SOURCE_DIR;
}

std::filesystem::path BinDir()
{
    return ZB_BIN_DIR;
}

void SetUpScratchEnvironment()
{
    // The programs name folders by their resolved paths: a TMPDIR that is a
    // link would otherwise give the tests other paths than the programs.
    g_scratch = MakeScratchRoot(std::filesystem::canonical(std::filesystem::temp_directory_path()));
    g_owner = ::getpid();
    SetEnv("ZENTROBALT_REGISTRY_DIR", g_scratch / "registry");
    SetEnv("HOME", g_scratch / "home");
    SetEnv("XDG_CONFIG_HOME", g_scratch / "config");
    SetEnv("XDG_DATA_HOME", g_scratch / "data");
    SetEnv("XDG_STATE_HOME", g_scratch / "state");
    SetEnv("XDG_CACHE_HOME", g_scratch / "cache");
    // As a session's: private, as a folder that others may enter is not taken for sockets.
    SetEnv("XDG_RUNTIME_DIR", MakeRuntimeDir(g_scratch / "runtime"));
    SetEnv("TMPDIR", g_scratch / "tmp");
    UseEnglishLocale();
}

void RemoveScratchEnvironment()
{
    // Forked children leave the trees to the process that made them.
    if (g_owner != ::getpid() || g_scratch.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
    if (!g_scratchInTmp.empty())
        std::filesystem::remove_all(g_scratchInTmp, ignored);
}

}  // namespace zb::test
