// Reads the input as an initialisation string and as the bytes of a ".udl"
// data-link file (UTF-16 with byte-order mark, 8-bit, with or without the
// "[oledb]" section). A string that parses must keep its values through
// quoting: what QuoteInitializationValue writes reads back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "../support/ScratchFolder.h"
#include "platform/oledb/DataLink.h"

namespace {

void CheckQuotingRoundTrip(const zb::InitializationString& parsed)
{
    const std::string text = "Provider=" + zb::QuoteInitializationValue(parsed.provider) +
        ";Data Source=" + zb::QuoteInitializationValue(parsed.dataSource) +
        ";Mode=" + zb::QuoteInitializationValue(parsed.mode);
    const auto again = zb::ParseInitializationString(text);
    if (!again || again->provider != parsed.provider || again->dataSource != parsed.dataSource ||
        again->mode != parsed.mode)
        std::abort();
}

const std::filesystem::path& ScratchFile()
{
    static const std::filesystem::path file = zb::fuzz::Scratch() / "fuzz.udl";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = zb::ParseInitializationString(text))
        CheckQuotingRoundTrip(*parsed);

    {
        std::ofstream file(ScratchFile(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (const auto string = zb::ReadDataLinkFile(ScratchFile())) {
        if (const auto parsed = zb::ParseInitializationString(*string))
            CheckQuotingRoundTrip(*parsed);
    }
    return 0;
}
