#pragma once
// Where both the runtime and the temporary folder are too long for a socket,
// the program makes the user's own folder in /tmp itself, outside every
// scratch tree. A test that leads it there holds this meanwhile: such tests
// take turns (a lock on /tmp), and the folder goes again afterwards when the
// test made it.
#include <filesystem>

namespace zb::test {

class ScopedUsersFolderInTmp {
public:
    ScopedUsersFolderInTmp();
    ~ScopedUsersFolderInTmp();
    ScopedUsersFolderInTmp(const ScopedUsersFolderInTmp&) = delete;
    ScopedUsersFolderInTmp& operator=(const ScopedUsersFolderInTmp&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    int m_lockedTmp = -1;
    std::filesystem::path m_path;
    bool m_existed = false;
};

}  // namespace zb::test
