// Feeds arbitrary bytes to the hive-file reader. A hive it accepts must write
// back to text that reads as the same tree, and that text must be stable.
//
// Hives are megabytes, not the few kilobytes libFuzzer tries by default, and a
// reader that slows down with the number of sibling keys is a finding: unless
// told otherwise, inputs go up to 4 MB and one that takes over 10 s fails.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryHiveFormat.h"

namespace {

bool HasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char maxLength[] = "-max_len=4000000";
    static char timeout[] = "-timeout=10";
    if (!HasFlag(*argc, *argv, "-max_len="))
        arguments.push_back(maxLength);
    if (!HasFlag(*argc, *argv, "-timeout="))
        arguments.push_back(timeout);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto hive = zb::RegistryHiveFormat::Read(text);
    if (!hive)
        return 0;
    const std::string written = zb::RegistryHiveFormat::Write(*hive);
    const auto reread = zb::RegistryHiveFormat::Read(written);
    if (!reread || *reread != *hive || zb::RegistryHiveFormat::Write(*reread) != written)
        std::abort();
    return 0;
}
