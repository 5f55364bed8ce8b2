#pragma once
// A second local user for the tests of what users share, with no account: a
// test that runs as root runs programs under a uid that nobody uses (setpriv)
// in folders that this uid can reach.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

// Why the test cannot act as another user here; empty when it can (as root).
std::string OtherUserProblem();

// A uid with no account, also taken as its gid.
uid_t OtherUid();

// A new folder with the given mode (01777: shared like /tmp) that other users
// can reach: it is made in /tmp, whose path they can pass.
std::filesystem::path MakeSharedTempDir(std::filesystem::perms mode);

// A program run as the other user, without groups; its standard input and
// output are pipes of the test. It is waited for when the object ends.
class OtherUserProcess {
public:
    explicit OtherUserProcess(const std::vector<std::string>& argv);
    ~OtherUserProcess();

    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // The next line it writes, without its end; empty once it has ended.
    std::string ReadLine();
    // Closes its input and waits for its end: its exit code, or -1 when it
    // did not exit normally.
    int Wait();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_exitCode = -1;
};

}  // namespace zb::test
