#include "support/TestEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zb::test {
namespace {

std::filesystem::path g_scratch;
pid_t g_owner = 0;

void SetEnv(const char* name, const std::filesystem::path& value)
{
    std::filesystem::create_directories(value);
    ::setenv(name, value.c_str(), 1);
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

std::filesystem::path MakeLongTempDir(size_t length)
{
    constexpr size_t kLongestName = 200;
    std::filesystem::path dir = MakeTempDir("long");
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
    std::string pattern = (std::filesystem::temp_directory_path() / "zbtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test scratch folder");
    g_scratch = pattern;
    g_owner = ::getpid();
    SetEnv("ZENTROBALT_REGISTRY_DIR", g_scratch / "registry");
    SetEnv("XDG_CONFIG_HOME", g_scratch / "config");
    SetEnv("XDG_STATE_HOME", g_scratch / "state");
    SetEnv("XDG_CACHE_HOME", g_scratch / "cache");
    SetEnv("XDG_RUNTIME_DIR", g_scratch / "runtime");
    // As a session's: a folder that others may enter is not taken for sockets.
    std::filesystem::permissions(g_scratch / "runtime", std::filesystem::perms::owner_all);
    SetEnv("TMPDIR", g_scratch / "tmp");
}

void RemoveScratchEnvironment()
{
    // Forked children leave the tree to the process that made it.
    if (g_owner != ::getpid() || g_scratch.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

}  // namespace zb::test
