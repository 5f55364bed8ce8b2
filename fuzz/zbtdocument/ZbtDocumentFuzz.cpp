// Feeds arbitrary bytes as a project document through LoadXml. A document that
// loads must save valid UTF-8, and what it saved must load again into the same
// file.
#include "../support/ScratchFolder.h"
#include "app/model/CProjectData.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/MessageBoxService.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// LoadXml reports errors and warnings through this service; answering IDOK at once keeps every
// input from waiting on a dialog.
class SilentMessageBoxes final : public zb::MessageBoxService {
public:
    int Show(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

const std::filesystem::path& Folder()
{
    return zb::fuzz::Scratch();
}

// Reads the whole file as raw bytes; a file that cannot be opened reads as the empty text.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessageBoxes boxes;
    // Static, so the override is set on the first input and stays in place for the process's life.
    static zb::MessageBoxServiceOverride silence(boxes);

    const std::filesystem::path input = Folder() / "input.zbt";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    CProjectData project;
    // A false result (a file too large, not XML, or not a project document) is a refusal, not a
    // finding.
    if (!project.LoadXml(input, zb::TextService()))
        return 0;
    const std::filesystem::path first = Folder() / "first.zbt";
    const std::filesystem::path second = Folder() / "second.zbt";
    CProjectData reloaded;
    // Save, load, then save again: the second file shows whether what was saved reads back to the
    // same document.
    if (!project.SaveXml(first) || !reloaded.LoadXml(first, zb::TextService()) || !reloaded.SaveXml(second))
        std::abort();
    const std::string written = ReadFile(first);
    // Both saves must be byte for byte equal. The text must be valid UTF-8 even when the input was
    // read as Windows-1252.
    if (written != ReadFile(second) || !zb::IsValidUtf8(written))
        std::abort();
    return 0;
}
