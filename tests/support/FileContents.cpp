#include "support/FileContents.h"

#include <fstream>
#include <iterator>

namespace zb::test {

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadWholeFileBytes(const std::filesystem::path& path)
{
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace zb::test
