#include "support/FileContents.h"

#include <fstream>
#include <sstream>

namespace zb::test {

std::string ReadWholeFile(const std::filesystem::path& path)
{
    // Read through the stream's buffer at once: a character at a time is slow
    // under the sanitizers for files of megabytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::uint8_t> ReadWholeFileBytes(const std::filesystem::path& path)
{
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace zb::test
