// Feeds arbitrary bytes to the hive-file reader. A hive it accepts must write
// back to text that reads as the same tree, and that text must be stable.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/RegistryHiveFormat.h"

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
