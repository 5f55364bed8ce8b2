// Feeds arbitrary bytes as the settings file through CAppSettings::Load; what
// was read must save and read back the same.
#include "app/settings/CAppSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/ScratchFolder.h"

namespace {

const std::filesystem::path& Folder()
{
    return zb::fuzz::Scratch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path input = Folder() / "Zentrobalt.cfg";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    CAppSettings settings;
    if (!settings.Load(input))
        return 0;
    const std::filesystem::path copy = Folder() / "copy.cfg";
    CAppSettings reloaded;
    if (!settings.Save(copy) || !reloaded.Load(copy))
        std::abort();
    // Text after a NUL byte cannot survive an XML attribute; compare what can.
    if (reloaded.m_language != std::string(settings.m_language.c_str()) ||
        reloaded.m_convertUnitLabels != settings.m_convertUnitLabels)
        std::abort();
    return 0;
}
