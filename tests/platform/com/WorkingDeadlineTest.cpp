#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/com/WorkingDeadline.h"

namespace {

using namespace std::chrono_literals;

// A child that does nothing until it is killed.
class QuietChild {
public:
    QuietChild() : m_pid(::fork())
    {
        if (m_pid == 0) {
            for (;;)
                ::pause();
        }
    }
    ~QuietChild()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    QuietChild(const QuietChild&) = delete;
    QuietChild& operator=(const QuietChild&) = delete;

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// The time in which the waiting thread did not look (it was not run, or its
// caller was at its own work) is not counted as the process's idleness; the
// time it watches is, and a quiet process is given up once a whole limit of
// it has passed.
TEST(WorkingDeadline, OnlyWatchedTimeCountsAsIdle)
{
    const QuietChild child;
    ASSERT_GT(child.Pid(), 0);
    constexpr auto kIdle = 200ms;
    zb::WorkingDeadline deadline(child.Pid(), kIdle, 60s);
    std::this_thread::sleep_for(5 * kIdle);  // no look meanwhile

    // Of the time before the first look only its planned interval, a tenth
    // of the limit, counts as watched: the rest of the limit follows that look.
    const auto firstLook = std::chrono::steady_clock::now();
    EXPECT_TRUE(deadline.MoveOn());
    while (deadline.MoveOn())
        std::this_thread::sleep_until(deadline.Current());
    EXPECT_EQ(deadline.Reached(), zb::WorkingDeadline::Limit::Idle);
    EXPECT_GE(std::chrono::steady_clock::now() - firstLook, kIdle - kIdle / 10);
}

}  // namespace
