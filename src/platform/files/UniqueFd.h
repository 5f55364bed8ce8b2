/*
 * Holds at most one descriptor, with -1 meaning none. Moving hands it over through Release, which
 * leaves the source at -1. Reset and the destructor close any held descriptor before taking the
 * next one.
 */
#pragma once
// Owns a file descriptor and closes it when dropped.
#include <unistd.h>

#include <utility>

namespace zb {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) { }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) { }
    // On a self-move, Release empties m_fd first, so Reset closes nothing and takes the descriptor
    // back.
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    ~UniqueFd() { Reset(); }

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }

    [[nodiscard]] int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

}  // namespace zb
