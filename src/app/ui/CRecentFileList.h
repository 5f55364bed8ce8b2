#pragma once
// The four most recently used project files, newest first, kept in the user
// profile of the registry ("Software\Zentrobalt\Zentrobalt\Recent File List",
// values File1 to File4), which lives in the XDG configuration folder.
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr size_t kSize = 4;

    void Load();
    // Moves the path to the front (adding it) and saves the list.
    void Add(const std::string& path);
    // Removes the path (a file that no longer opens) and saves the list.
    void Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return m_files; }

private:
    void Save() const;

    std::vector<std::string> m_files;
};
