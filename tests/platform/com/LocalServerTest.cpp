#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/LocalServer.h"
#include "platform/com/LocalServerActivation.h"
#include "platform/com/LocalServerProcess.h"
#include "platform/com/RpcClientConnection.h"
#include "platform/com/RpcConnection.h"
#include "platform/com/TestEchoProxy.h"
#include "platform/registry/Registry.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using zb::Registry;
using zb::RegistryHive;

const std::string kServerKey = "CLSID\\" + zb::GuidToString(CLSID_TestEcho) + "\\LocalServer32";

std::string ServerProgram()
{
    return (zb::test::BinDir() / "zb_com_testserver").string();
}

// The test server's command line: its path quoted, as a clone's path may hold a blank.
std::string ServerCommandLine(const std::string& arguments)
{
    return "\"" + ServerProgram() + "\" " + arguments;
}

bool ProcessIsGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Waits for a process (ours, or an orphan we reap as subreaper) to end.
bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const zb::UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!process.IsValid())
        return ProcessIsGone(pid);
    pollfd wait = {process.Get(), POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(timeout.count())) != 1)
        return false;
    ::waitpid(pid, nullptr, 0);
    return true;
}

// Runs `wait` and stops the process `after` from its start; answers how long
// after the stop the wait ended.
std::chrono::milliseconds WaitedAfterStop(pid_t pid, std::chrono::milliseconds after, const std::function<void()>& wait)
{
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point stopped;
    std::thread stopper([&] {
        std::this_thread::sleep_until(start + after);
        stopped = std::chrono::steady_clock::now();
        ::kill(pid, SIGSTOP);
    });
    wait();
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopped);
}

// A server that works and then stops, and the time limit of the wait on it:
// it is stopped half a second into the second limit, so that a wait that
// looks at it only once a limit would end about 1.8 limits after the stop.
constexpr std::chrono::milliseconds kStoppedServerLimit = 3s;
constexpr std::chrono::milliseconds kStopAt = kStoppedServerLimit + 500ms;
// The limit after the last work, less one look (a tenth of the limit) ...
constexpr std::chrono::milliseconds kEarliestCut = kStoppedServerLimit - kStoppedServerLimit / 10;
// ... or plus one look and room for a busy machine.
constexpr std::chrono::milliseconds kLatestCut = kStoppedServerLimit + kStoppedServerLimit / 10 + 1s;

class LocalServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize();
        zb::test::RegisterTestEchoProxy();
        // A registered command line splits its arguments at blanks: the path holds none.
        m_exitFile = zb::test::MakeTempDirInTmp() / "exit";
        RegisterServer(ServerCommandLine("--exit-file " + m_exitFile.string()));
    }
    void TearDown() override
    {
        Registry::DeleteTree(RegistryHive::ClassesRoot, "CLSID");
        CoUninitialize();
    }

    static void RegisterServer(const std::string& commandLine)
    {
        ASSERT_TRUE(Registry::SetString(RegistryHive::ClassesRoot, kServerKey, "", commandLine));
    }

    static zb::ComPtr<ITestEcho> Create(HRESULT expected = S_OK)
    {
        zb::ComPtr<ITestEcho> echo;
        EXPECT_EQ(CoCreateInstance(CLSID_TestEcho, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestEcho, echo.PutVoid()),
                  expected);
        return echo;
    }

    static pid_t ServerPid(const zb::ComPtr<ITestEcho>& echo)
    {
        int32_t pid = 0;
        EXPECT_EQ(echo->ProcessId(&pid), S_OK);
        return pid;
    }

    static zb::test::TestEchoProxy& Proxy(const zb::ComPtr<ITestEcho>& echo)
    {
        return static_cast<zb::test::TestEchoProxy&>(*echo.Get());
    }

    // "exit 0" once the server's main has returned by itself.
    std::string ExitRecord() const { return zb::test::ReadWholeFile(m_exitFile); }

    std::filesystem::path m_exitFile;
};

TEST_F(LocalServer, CallsCarryEveryVariantTypeBothWays)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(40, 2, &sum), S_OK);
    EXPECT_EQ(sum, 42);

    std::vector<uint8_t> large(3 * 1024 * 1024 + 17);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    const std::vector<Variant> values = {
        Variant(),
        Variant::I2(-32768),
        Variant::I4(-2147483647 - 1),
        Variant::Int(123456),
        Variant::R8(-0.0),
        Variant::R8(1.0 / 3.0),
        Variant::R8(std::numeric_limits<double>::lowest()),
        Variant::Bool(true),
        Variant::Bool(false),
        Variant::UI1(255),
        Variant::Bstr(""),
        Variant::Bstr(std::string("a\0b", 3) + "\xC3\xA4\xE2\x82\xAC"),
        Variant::Bytes({}),
        Variant::NullBytes(),
        Variant::Bytes(large),
    };
    std::vector<Variant> answered;
    ASSERT_EQ(echo->Echo(values, answered), S_OK);
    ASSERT_EQ(answered.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(answered[i], values[i]) << "value " << i;
    EXPECT_TRUE(std::signbit(answered[4].GetR8()));

    std::vector<Variant> out;
    EXPECT_EQ(Proxy(echo).CallRaw(99, {}, out), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Proxy(echo).CallRaw(DISPID_Add, {Variant::Bstr("1"), Variant::I4(2)}, out), E_INVALIDARG);
    EXPECT_EQ(echo->Add(1, 1, &sum), S_OK);  // a refused call leaves the object usable
}

TEST_F(LocalServer, ReleasingTheObjectEndsTheServer)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    zb::ComPtr<IUnknown> unknown;
    EXPECT_EQ(echo.As(IID_IUnknown, unknown), S_OK);
    zb::ComPtr<IClassFactory> other;
    EXPECT_EQ(echo.As(IID_IClassFactory, other), E_NOINTERFACE);
    unknown.Reset();
    EXPECT_FALSE(ProcessIsGone(pid));

    echo.Reset();
    EXPECT_EQ(ExitRecord(), "exit 0\n");
    EXPECT_TRUE(ProcessIsGone(pid));
}

TEST_F(LocalServer, RefusedInterfaceEndsTheServer)
{
    // The object does not answer the class-factory interface: the factory's
    // release deletes it, which ends the server.
    zb::ComPtr<IClassFactory> refused;
    EXPECT_EQ(CoCreateInstance(CLSID_TestEcho, nullptr, CLSCTX_LOCAL_SERVER, IID_IClassFactory, refused.PutVoid()),
              E_NOINTERFACE);
    EXPECT_FALSE(refused);
    EXPECT_EQ(ExitRecord(), "exit 0\n");

    // IUnknown is answered by the object but has no proxy here: the remote
    // object is released again, which ends that server too.
    std::filesystem::remove(m_exitFile);
    zb::ComPtr<IUnknown> unknown;
    EXPECT_EQ(CoCreateInstance(CLSID_TestEcho, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, unknown.PutVoid()),
              E_NOINTERFACE);
    EXPECT_EQ(ExitRecord(), "exit 0\n");
}

TEST_F(LocalServer, RunningServerServesFurtherObjectsAndEndsWithTheFirstRelease)
{
    auto first = Create();
    auto second = Create();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ServerPid(first), ServerPid(second));
    first.Reset();
    int32_t sum = 0;
    const HRESULT hr = second->Add(1, 2, &sum);
    EXPECT_TRUE(hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED) << std::hex << hr;
    EXPECT_EQ(second->Add(1, 2, &sum), RPC_E_DISCONNECTED);
}

// A proxy still held must not make the next creation talk to a server that
// has ended: a new one is started on the first try.
TEST_F(LocalServer, CreationAfterTheServerEndedStartsANewServerAtOnce)
{
    struct Case {
        const char* what;
        bool kill;  // killed while idle, or ended by design with the first release
    };
    for (const Case c : {Case{"killed while idle", true}, Case{"ended by a release", false}}) {
        auto held = Create();
        ASSERT_TRUE(held) << c.what;
        const pid_t pid = ServerPid(held);
        if (c.kill) {
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            ASSERT_TRUE(WaitForExit(pid, zb::test::kStateDeadline)) << c.what;
        } else {
            auto other = Create();
            ASSERT_TRUE(other) << c.what;
            other.Reset();  // ends the server shared by both
        }
        auto fresh = Create();  // S_OK expected, first try
        ASSERT_TRUE(fresh) << c.what;
        EXPECT_NE(ServerPid(fresh), pid) << c.what;
        int32_t sum = 0;
        EXPECT_EQ(fresh->Add(2, 3, &sum), S_OK) << c.what;
        EXPECT_EQ(sum, 5) << c.what;
        fresh.Reset();
        held.Reset();
    }
}

// A server started ahead is the one the next creation uses (even when the
// registry no longer names a program that starts); its creation answers what
// a creation without it answers.
TEST_F(LocalServer, ServerStartedAheadServesTheNextCreation)
{
    const std::string program = ServerCommandLine("--exit-file " + m_exitFile.string());
    struct Case {
        const char* what;
        std::string commandLine;  // registered for the start ahead
        bool unregisterAfter;
        HRESULT expected;
    };
    const Case cases[] = {
        {"started ahead", program, true, S_OK},
        {"ends before registering", ServerCommandLine("--fail-start"), false, CO_E_SERVER_EXEC_FAILURE},
        {"missing program", "/nonexistent/zb_com_testserver", false, CO_E_SERVER_EXEC_FAILURE},
    };
    for (const auto& c : cases) {
        RegisterServer(c.commandLine);
        zb::PrestartLocalServer(CLSID_TestEcho);
        if (c.unregisterAfter)
            RegisterServer("/nonexistent/zb_com_testserver");
        auto echo = Create(c.expected);
        ASSERT_EQ(static_cast<bool>(echo), c.expected == S_OK) << c.what;
        if (echo) {
            int32_t sum = 0;
            EXPECT_EQ(echo->Add(2, 3, &sum), S_OK) << c.what;
        }
    }
    Registry::DeleteTree(RegistryHive::ClassesRoot, "CLSID");
    zb::PrestartLocalServer(CLSID_TestEcho);
    Create(REGDB_E_CLASSNOTREG);
}

TEST_F(LocalServer, ReleasingTheProxyOfAStoppedServerEndsItWithinSeconds)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    echo.Reset();
    // It used to wait the whole call limit; room for a busy machine stays below it.
    constexpr auto kBound = zb::RpcClientConnection::kReleaseTimeout + zb::RpcClientConnection::kShutdownGrace + 10s;
    static_assert(kBound < zb::RpcClientConnection::kDefaultCallTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
    EXPECT_TRUE(ProcessIsGone(pid));
}

TEST(LocalServerSettings, CallTimeLimitComesFromTheSettingWithAnInteractiveDefault)
{
    using zb::RpcClientConnection;
    const std::string key = "Software\\Zentrobalt\\LocalServer";
    struct Case {
        const char* value;  // null: not set
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {
        {nullptr, RpcClientConnection::kDefaultCallTimeout},
        {"5", 5s},
        {"3600", 3600s},
        {"0", RpcClientConnection::kDefaultCallTimeout},
        {"3601", RpcClientConnection::kDefaultCallTimeout},
        {"ten", RpcClientConnection::kDefaultCallTimeout},
        {"5s", RpcClientConnection::kDefaultCallTimeout},
    };
    for (const Case& c : cases) {
        Registry::DeleteTree(RegistryHive::CurrentUser, key);
        if (c.value) {
            ASSERT_TRUE(Registry::SetString(RegistryHive::CurrentUser, key, "CallTimeoutSeconds", c.value));
        }
        EXPECT_EQ(RpcClientConnection::ConfiguredCallTimeout(), c.limit) << (c.value ? c.value : "unset");
    }
    Registry::DeleteTree(RegistryHive::CurrentUser, key);
    EXPECT_LE(RpcClientConnection::kDefaultCallTimeout, 60s);  // a user waits no longer than that
}

// A server that is slow to answer its release or to end, but works all the
// while, is not killed: it ends by itself.
TEST_F(LocalServer, ServerSlowToEndIsNotKilledWhileItWorks)
{
    using zb::RpcClientConnection;
    struct Case {
        const char* option;
        std::chrono::milliseconds busy;
    };
    const Case cases[] = {
        {"--busy-release", RpcClientConnection::kReleaseTimeout + 1s},
        {"--busy-exit", RpcClientConnection::kShutdownGrace + 1s},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_exitFile);
        RegisterServer(ServerCommandLine("--exit-file " + m_exitFile.string() + " " + c.option + " " +
                                         std::to_string(c.busy.count())));
        auto echo = Create();
        ASSERT_TRUE(echo) << c.option;
        echo.Reset();
        EXPECT_EQ(ExitRecord(), "exit 0\n") << c.option;
    }
}

TEST_F(LocalServer, KilledServerMakesEveryLaterCallFailAtOnce)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    const auto start = std::chrono::steady_clock::now();
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(1, 2, &sum), RPC_E_SERVER_DIED);
    EXPECT_EQ(echo->Add(1, 2, &sum), RPC_E_DISCONNECTED);
    std::vector<Variant> out;
    EXPECT_EQ(echo->Echo({Variant::I4(1)}, out), RPC_E_DISCONNECTED);
    EXPECT_TRUE(out.empty());
    echo.Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // no call waits for its time limit
    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_EQ(ExitRecord(), "");
}

TEST_F(LocalServer, HungServerIsGivenUpAfterTheCallTimeLimit)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    Proxy(echo).Channel().SetCallTimeout(300ms);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(echo->Sleep(60'000), RPC_E_TIMEOUT);
    EXPECT_EQ(Proxy(echo).LimitReached(), "the server did no work for 300 ms");
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(1, 2, &sum), RPC_E_DISCONNECTED);
    echo.Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(ProcessIsGone(pid));
}

// A server that works is waited for beyond the call time limit, on a loaded
// machine as well: the limit counts only time in which it does no work.
TEST_F(LocalServer, ServerThatWorksIsWaitedForBeyondTheCallTimeLimit)
{
    const std::string key = "Software\\Zentrobalt\\LocalServer";
    ASSERT_TRUE(Registry::SetString(RegistryHive::CurrentUser, key, "CallTimeoutSeconds", "1"));
    auto echo = Create();
    Registry::DeleteTree(RegistryHive::CurrentUser, key);
    ASSERT_TRUE(echo);

    EXPECT_EQ(echo->Work(3'000), S_OK);
    EXPECT_EQ(Proxy(echo).LimitReached(), "");
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(2, 3, &sum), S_OK);
    EXPECT_EQ(sum, 5);
}

// A server that works without end is given up at the bound of a call.
TEST_F(LocalServer, ServerThatLoopsIsGivenUpAtTheCallBound)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    Proxy(echo).Channel().SetCallTimeout(300ms, 2s);

    EXPECT_EQ(echo->Work(600'000), RPC_E_TIMEOUT);
    EXPECT_EQ(Proxy(echo).LimitReached(), "the call ran past its bound of 2 s");
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(1, 2, &sum), RPC_E_DISCONNECTED);
    echo.Reset();
    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_EQ(ExitRecord(), "");
}

// A call is cut the time limit after the server's last work, not up to a
// whole limit later.
TEST_F(LocalServer, ServerThatStopsWhileWorkingIsCutTheCallTimeLimitAfterItsLastWork)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    Proxy(echo).Channel().SetCallTimeout(kStoppedServerLimit);

    const auto waited =
        WaitedAfterStop(ServerPid(echo), kStopAt, [&] { EXPECT_EQ(echo->Work(600'000), RPC_E_TIMEOUT); });
    EXPECT_EQ(Proxy(echo).LimitReached(), "the server did no work for 3 s");
    EXPECT_GE(waited, kEarliestCut);
    EXPECT_LT(waited, kLatestCut);
}

// A server that stops while it ends is killed the grace after its last work.
TEST_F(LocalServer, ServerThatStopsWhileEndingIsKilledTheGraceAfterItsLastWork)
{
    zb::LocalServerProcess server;
    ASSERT_TRUE(server.Start(ServerCommandLine("--busy-exit 600000")));
    const pid_t pid = server.ProcessId();

    const auto waited = WaitedAfterStop(pid, kStopAt, [&] { server.Stop(kStoppedServerLimit); });
    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_GE(waited, kEarliestCut);
    EXPECT_LT(waited, kLatestCut);
}

// A stopped server reads nothing: a request larger than the socket buffer
// must not block the caller beyond the call time limit.
TEST_F(LocalServer, ServerThatStopsReadingIsGivenUpAfterTheCallTimeLimit)
{
    auto echo = Create();
    ASSERT_TRUE(echo);
    const pid_t pid = ServerPid(echo);
    Proxy(echo).Channel().SetCallTimeout(300ms);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);

    const auto start = std::chrono::steady_clock::now();
    std::vector<Variant> out;
    EXPECT_EQ(echo->Echo({Variant::Bytes(std::vector<uint8_t>(16 * 1024 * 1024, 0x5A))}, out), RPC_E_TIMEOUT);
    EXPECT_EQ(Proxy(echo).LimitReached(), "the server did no work for 300 ms");
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(1, 2, &sum), RPC_E_DISCONNECTED);
    echo.Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(ProcessIsGone(pid));
}

TEST_F(LocalServer, ServerEndsWhenItsClientDies)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // the orphaned server comes to us
    const pid_t client = ::fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
        ::close(pipeEnds[0]);
        zb::ComPtr<ITestEcho> echo;
        int32_t pid = 0;
        if (SUCCEEDED(CoCreateInstance(CLSID_TestEcho, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestEcho, echo.PutVoid())))
            echo->ProcessId(&pid);
        [[maybe_unused]] auto written = ::write(pipeEnds[1], &pid, sizeof pid);
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int32_t server = 0;
    const bool gotPid = ::read(pipeEnds[0], &server, sizeof server) == sizeof server;
    ::close(pipeEnds[0]);
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);

    ASSERT_TRUE(gotPid);
    ASSERT_GT(server, 0);
    EXPECT_TRUE(WaitForExit(server, zb::test::kStateDeadline));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_EQ(ExitRecord(), "exit 0\n");
}

TEST_F(LocalServer, ServerThatCannotStartIsReported)
{
    const std::string program = ServerProgram();
    struct Case {
        const char* name;
        std::string commandLine;
        HRESULT expected;
    };
    const Case cases[] = {
        {"missing program", "/nonexistent/zb_com_testserver", CO_E_SERVER_EXEC_FAILURE},
        {"not executable", (zb::test::SourceDir() / "CMakeLists.txt").string(), CO_E_SERVER_EXEC_FAILURE},
        {"ends before registering", ServerCommandLine("--fail-start"), CO_E_SERVER_EXEC_FAILURE},
        {"unclosed quote", "\"" + program, CO_E_SERVER_EXEC_FAILURE},
        {"quoted path with arguments", "\"" + program + "\" --exit-file " + m_exitFile.string(), S_OK},
    };
    for (const auto& c : cases) {
        RegisterServer(c.commandLine);
        auto echo = Create(c.expected);
        EXPECT_EQ(static_cast<bool>(echo), c.expected == S_OK) << c.name;
    }
    EXPECT_EQ(ExitRecord(), "exit 0\n");
}

// A shell script that stands in for the server's program.
std::string ServerScript(const std::string& body)
{
    const std::filesystem::path path = zb::test::MakeTempDir("script") / "server.sh";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

// A server as slow to start as a loaded machine makes it is waited for.
TEST_F(LocalServer, ServerSlowToRegisterIsWaitedFor)
{
    RegisterServer(
        ServerScript("sleep 12\nexec '" + ServerProgram() + "' --exit-file " + m_exitFile.string() + " \"$@\"\n"));
    auto echo = Create();
    ASSERT_TRUE(echo);
    int32_t sum = 0;
    EXPECT_EQ(echo->Add(2, 3, &sum), S_OK);
}

// A server that ends before it registers fails the start at once, even when a
// program it started still holds the socket open.
TEST_F(LocalServer, ServerEndingBeforeItRegistersFailsAtOnce)
{
    const std::filesystem::path holder = zb::test::MakeTempDir("holder") / "pid";
    RegisterServer(ServerScript("sleep 600 &\necho $! > '" + holder.string() + "'\nexit 3\n"));
    const auto start = std::chrono::steady_clock::now();
    Create(CO_E_SERVER_EXEC_FAILURE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zb::RpcClientConnection::kStartTimeout);
    EXPECT_EQ(zb::LocalServerFailureReason(), "the server ended before it registered its class");
    const pid_t sleeper = std::stoi(zb::test::ReadWholeFile(holder));
    EXPECT_FALSE(ProcessIsGone(sleeper));  // the socket was still open
    ::kill(sleeper, SIGKILL);
}

// A failed start tells whether the start limit ran out, naming it, while the
// server was still there (waiting or stopped), or whether the server ended.
TEST_F(LocalServer, AFailedStartTellsTheLimitThatRanOutOrThatTheServerEnded)
{
    const std::string ranOut = "the server did not register its class within the start limit of 500 ms; "
                               "it was still running";
    // The limit runs out only for a server that never registers; one that
    // ends is given all the time a busy machine may need to end it.
    const struct {
        const char* name;
        const char* script;
        std::chrono::milliseconds limit;
        std::string failure;
    } cases[] = {
        {"waiting", "exec sleep 600\n", 500ms, ranOut},
        {"stopped", "kill -STOP $$\n", 500ms, ranOut},
        {"ended", "exit 3\n", zb::test::kStateDeadline, "the server ended before it registered its class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<zb::RpcClientConnection> connection;
        ASSERT_EQ(zb::RpcClientConnection::Start(ServerScript(c.script), connection), S_OK);
        EXPECT_EQ(connection->WaitForClass(CLSID_TestEcho, c.limit), CO_E_SERVER_EXEC_FAILURE);
        EXPECT_EQ(connection->StartFailure(), c.failure);
        const pid_t pid = connection->ServerProcessId();
        connection.reset();
        EXPECT_TRUE(ProcessIsGone(pid));
    }
}

// Frames a broken client might send; each must end the connection and the server.
TEST_F(LocalServer, MalformedFrameEndsTheConnection)
{
    auto frame = [](std::vector<uint8_t> payload) {
        const auto size = static_cast<uint32_t>(payload.size());
        std::vector<uint8_t> bytes(4 + payload.size());
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty frame", {0, 0, 0, 0}},
        {"frame above the limit", {0x01, 0x00, 0x00, 0x04}},
        {"unknown kind", frame({0x7F})},
        {"reply from the client", frame({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"call counting more values than it has", frame({3, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"unknown variant type", frame({3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0})},
        {"string longer than the frame", frame({3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 8, 0, 9, 0, 0, 0, 'a'})},
        {"bytes left over", frame({4, 1, 0, 0, 0, 0})},
        {"truncated frame", {10, 0, 0, 0, 3, 1}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_exitFile);
        zb::LocalServerProcess server;
        ASSERT_TRUE(server.Start(ServerCommandLine("--exit-file " + m_exitFile.string()))) << c.name;
        zb::RpcConnection connection(server.TakeSocket());
        zb::RpcMessage announcement;
        ASSERT_EQ(connection.Receive(announcement, zb::test::kStateDeadline), zb::RpcConnection::Status::Ok) << c.name;
        EXPECT_EQ(announcement.kind, zb::RpcMessageKind::ClassRegistered);
        EXPECT_EQ(announcement.classId, CLSID_TestEcho);

        ASSERT_EQ(::send(connection.Descriptor(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()));
        ::shutdown(connection.Descriptor(), SHUT_WR);  // a truncated frame stays truncated
        zb::RpcMessage reply;
        EXPECT_EQ(connection.Receive(reply, zb::test::kStateDeadline), zb::RpcConnection::Status::Closed) << c.name;
        EXPECT_TRUE(WaitForExit(server.ProcessId(), zb::test::kStateDeadline)) << c.name;
        EXPECT_EQ(ExitRecord(), "exit 0\n") << c.name;
    }
}

TEST(LocalServerArguments, EmbeddingDescriptorIsFoundStrictly)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{"server", "-Embedding", "3"}, 3},
        {{"server", "/embedding", "12"}, 12},
        {{"server", "--other", "-EMBEDDING", "7"}, 7},
        {{"server", "-Embedding"}, std::nullopt},
        {{"server", "-Embedding", "2"}, std::nullopt},
        {{"server", "-Embedding", "3x"}, std::nullopt},
        {{"server", "-Embedding", "-3"}, std::nullopt},
        {{"server", "-Embedding", ""}, std::nullopt},
        {{"server", "-Embedding", "1234567890"}, std::nullopt},
        {{"server", "-Embeddings", "3"}, std::nullopt},
        {{"server", "Embedding", "3"}, std::nullopt},
        {{"server", "3"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::FindEmbeddingDescriptor(c.arguments), c.expected) << ::testing::PrintToString(c.arguments);
}

TEST(LocalServerArguments, CommandLineSplitsIntoProgramAndWords)
{
    const std::string program = ServerProgram();
    struct Case {
        std::string commandLine;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {program, {program}},
        {"/opt/server -a  b", {"/opt/server", "-a", "b"}},
        {"\"" + program + "\" -a", {program, "-a"}},
        {"\"/opt/my apps/server\"", {"/opt/my apps/server"}},
        {"  /bin/server\t-x ", {"/bin/server", "-x"}},
        {"\"/unclosed", {}},
        // What quoting a path that holds a quote makes: never a prefix of it.
        {"\"/opt/a \"b/server\"", {}},
        {"\"/opt/a\" b/server\"", {}},
        {"\"/opt/a\" \"b/server\"", {}},
        {"\"/opt/a\"b c", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::LocalServerProcess::SplitCommandLine(c.commandLine), c.expected) << c.commandLine;
}

// Counts references of a class object registered in this process.
class CountedUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    uint32_t references = 1;
};

TEST(LocalServerLoop, RegisteredClassObjectsAreHeldUntilRevoked)
{
    CountedUnknown factory;
    uint32_t cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestEcho, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(factory.references, 2u);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.references, 1u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(CoRegisterClassObject(CLSID_TestEcho, nullptr, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              E_INVALIDARG);
    EXPECT_EQ(CoRegisterClassObject(CLSID_TestEcho, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(factory.references, 1u);
}

TEST(LocalServerLoop, WithoutAClientTheLoopAnswersAtOnce)
{
    EXPECT_EQ(zb::RunMessageLoop(), 0);
    PostQuitMessage(5);
    EXPECT_EQ(zb::RunMessageLoop(), 5);
}

}  // namespace
