#pragma once
// A private temporary folder (mode 0700, unique name) that is removed with
// everything in it when the object ends, unless it is released.
#include <filesystem>

class ScopedTempFolder {
public:
    ScopedTempFolder();
    // Takes charge of a folder made elsewhere (empty: none could be made).
    explicit ScopedTempFolder(std::filesystem::path made) : m_path(std::move(made)) { }
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }
    // Keeps the folder: the caller removes it.
    std::filesystem::path Release();

private:
    std::filesystem::path m_path;
};
