/*
 * Registers a googletest environment whose SetUp writes the private fontconfig file into a scratch
 * folder and points FONTCONFIG_FILE at it, so fontconfig reads that configuration when first
 * asked. Also gives the folder of the committed fixture fonts and writes raw bytes to a file.
 */
#include "PdfTestFonts.h"

#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zb::test {
namespace {

class PrivateFontConfig : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path dir = MakeTempDir("fontconfig");
        const std::filesystem::path file = dir / "fonts.conf";
        std::ofstream conf(file);
        conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
             << "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
             << "  <dir>/usr/share/fonts/type1/urw-base35</dir>\n"
             << "  <dir>" << FixtureFontDir().string() << "</dir>\n"
             << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n"
             << "</fontconfig>\n";
        conf.close();
        // The third argument 1 replaces any FONTCONFIG_FILE already set.
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
};

// Initialising this namespace-scope pointer registers the environment during static
// initialisation, before any test runs; googletest owns and deletes the object.
[[maybe_unused]] const auto* const g_fontConfig = ::testing::AddGlobalTestEnvironment(new PrivateFontConfig);

}  // namespace

std::filesystem::path FixtureFontDir()
{
    return SourceDir() / "tests" / "pdf" / "fonts";
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    // Binary mode writes every byte unchanged.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zb::test
