#pragma once
// A private folder for the files of one fuzz process, removed with everything
// in it when the process ends, so that runs and corpus replays leave nothing
// in the temporary folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace zb::fuzz {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zb-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The process's scratch folder, made on first use.
inline const std::filesystem::path& Scratch()
{
    static const ScratchFolder folder;
    return folder.Path();
}

}  // namespace zb::fuzz
