#include "platform/ScopedEnvironmentVariable.h"
#include "support/ChildProcess.h"
#include "support/HiveRegistration.h"
#include "support/RegistryDump.h"
#include "support/SampleDatabase.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"

#include "core/proxy/CoreProxyRegistration.h"
#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/LocalServerProcess.h"
#include "platform/com/RpcClientConnection.h"
#include "platform/registry/Registry.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <numeric>
#include <regex>
#include <set>

namespace {

using namespace std::chrono_literals;
using zb::ComPtr;
using zb::Registry;
using zb::RegistryHive;
using zb::test::RunProgram;

const std::string kClassKey = "CLSID\\{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}";

std::string CoreProgram()
{
    return (zb::test::BinDir() / "zentrobalt-core").string();
}

ComPtr<IZentrobalt_Core> CreateServerCore()
{
    ComPtr<IZentrobalt_Core> core;
    EXPECT_EQ(
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, core.PutVoid()),
        S_OK);
    return core;
}

// A core object in a server process with its database loaded; null on failure.
ComPtr<IZentrobalt_Core> CreateLoadedServerCore()
{
    ComPtr<IZentrobalt_Core> core = CreateServerCore();
    Variant unused;
    if (!core || core->UpdateDatabase(unused) != S_OK)
        return nullptr;
    return core;
}

// The same core object in this process, over the sample database; null on failure.
ComPtr<IZentrobalt_Core> CreateLoadedLocalCore()
{
    zb::test::ConnectSampleDatabase();
    ComPtr<IZentrobalt_Core> local;
    // The out pointer is stored at the end of the statement that fills it.
    const HRESULT created =
        CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, local.PutVoid());
    Variant unused;
    if (created != S_OK || local->UpdateDatabase(unused) != S_OK)
        return nullptr;
    return local;
}

pid_t ServerOf(const ComPtr<IZentrobalt_Core>& core)
{
    return static_cast<zb::ZentrobaltCoreProxy*>(core.Get())->Channel().ServerProcessId();
}

class CoreServerProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitialize();
        zb::test::RegisterModules();
        zb::RegisterCoreProxy();
    }

    void SetUp() override { RegisterCoreServer(CoreProgram()); }
};

TEST_F(CoreServerProcessTest, SizingThroughTheServerMatchesTheSameRunInProcess)
{
    ComPtr<IZentrobalt_Core> remote = CreateServerCore();
    ASSERT_TRUE(remote);
    Variant value;
    ASSERT_EQ(remote->UpdateDatabase(value), S_OK);
    ASSERT_EQ(remote->GetDatabaseStatus(value), S_OK);
    EXPECT_EQ(value, Variant::Int(1));
    ASSERT_EQ(remote->GetResultVariable(0, "Version", value), S_OK);
    EXPECT_TRUE(std::regex_match(value.GetBstr(), std::regex(R"(ZBT-Core\(exe\) \d+\.\d+\.\d+\.\d+; )")));
    ASSERT_EQ(remote->GetResultVariable(0, "DbVersion", value), S_OK);
    EXPECT_EQ(value.GetBstr(),
              zb::test::QuerySampleDatabase("SELECT Version FROM ZBT_REVISION_HISTORY ORDER BY Date DESC LIMIT 1"));

    ComPtr<IZentrobalt_Core> local = CreateLoadedLocalCore();
    ASSERT_TRUE(local);

    for (const auto& request : {zb::test::WaterRequest(), zb::test::AirRequest()}) {
        const HRESULT count = zb::test::RunSizing(*remote, request);
        ASSERT_GT(count, 0);
        EXPECT_EQ(zb::test::RunSizing(*local, request), count);
        const auto remoteResults = zb::test::ReadResults(*remote, count);
        const auto localResults = zb::test::ReadResults(*local, count);
        ASSERT_EQ(remoteResults.size(), localResults.size());
        for (size_t k = 0; k < remoteResults.size(); ++k) {
            EXPECT_EQ(remoteResults[k], localResults[k]) << remoteResults[k].deviceId;
            EXPECT_FALSE(remoteResults[k].errorTable.empty());
        }
    }
}

// The times the process has given up the processor: a server that waits for
// each request does so at least once per request.
long WaitsOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

TEST_F(CoreServerProcessTest, ReadingEveryResultOfARunTakesFewRequests)
{
    ComPtr<IZentrobalt_Core> core = CreateServerCore();
    ASSERT_TRUE(core);
    Variant value;
    ASSERT_EQ(core->UpdateDatabase(value), S_OK);
    const HRESULT count = zb::test::RunSizing(*core, zb::test::WaterRequest());
    ASSERT_GT(count, 0);
    zb::test::ReadResults(*core, count);  // the first graphs start the server's painting
    ASSERT_EQ(zb::test::RunSizing(*core, zb::test::WaterRequest()), count);

    const long before = WaitsOf(ServerOf(core));
    ASSERT_GE(before, 0);
    zb::test::ReadResults(*core, count);
    const long reads = 12L * count;
    EXPECT_LT(WaitsOf(ServerOf(core)) - before, reads / 4) << reads << " reads";
}

// Reads through the server answer what the same calls answer in-process,
// after inputs change, for a second read of a value, and for failing reads.
TEST_F(CoreServerProcessTest, ReadsAnswerAsTheSameCallsInProcess)
{
    ComPtr<IZentrobalt_Core> remote = CreateServerCore();
    ASSERT_TRUE(remote);
    Variant value;
    ASSERT_EQ(remote->UpdateDatabase(value), S_OK);
    ComPtr<IZentrobalt_Core> local = CreateLoadedLocalCore();
    ASSERT_TRUE(local);
    const HRESULT count = zb::test::RunSizing(*remote, zb::test::WaterRequest());
    ASSERT_GT(count, 1);
    ASSERT_EQ(zb::test::RunSizing(*local, zb::test::WaterRequest()), count);

    struct Step {
        const char* call;  // "read", "set" or "clear"
        int32_t index;
        const char* name;
        Variant input;
    };
    const Step steps[] = {
        {"read", 1, "VelocityTable", {}},
        {"read", 1, "VelocityTable", {}},
        {"read", 0, "ChokedFlowLimitValue", {}},
        {"set", 0, "QFactor", Variant::R8(2.5)},
        {"read", 1, "PressureDropTable", {}},
        {"read", 1, "MaxVelocityLimitValue", {}},
        {"set", 0, "PrivateLabel", Variant::Bstr("Harbinova")},
        {"read", 0, "DeviceId", {}},
        {"read", 0, "VelocityGraphData", {}},
        {"read", count, "DeviceId", {}},
        {"read", 0, "NoSuchResult", {}},
        {"set", 0, "QFactor", Variant::R8(0.0)},
        {"read", count - 1, "ErrorTable", {}},
        {"clear", 0, "", {}},
        {"read", 0, "ErrorTable", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.call) + " " + std::to_string(step.index) + " " + step.name);
        Variant remoteValue = step.input.IsEmpty() ? Variant::Bstr("held before") : step.input;
        Variant localValue = remoteValue;
        HRESULT remoteAnswer = E_UNEXPECTED;
        HRESULT localAnswer = E_UNEXPECTED;
        if (std::string(step.call) == "read") {
            remoteAnswer = remote->GetResultVariable(step.index, step.name, remoteValue);
            localAnswer = local->GetResultVariable(step.index, step.name, localValue);
        } else if (std::string(step.call) == "set") {
            remoteAnswer = remote->SetInputVariable(step.name, remoteValue);
            localAnswer = local->SetInputVariable(step.name, localValue);
        } else {
            remoteAnswer = remote->ClearResults(remoteValue);
            localAnswer = local->ClearResults(localValue);
        }
        EXPECT_EQ(remoteAnswer, localAnswer);
        EXPECT_EQ(remoteValue, localValue);
    }
}

// Inputs held back by the proxy answer at their own call what the object
// answers in-process, in either state of the gas flag and of the lists; the
// run that carries them sizes the same meters.
TEST_F(CoreServerProcessTest, EveryInputAnswersAtItsOwnCallAsInProcess)
{
    ComPtr<IZentrobalt_Core> remote = CreateLoadedServerCore();
    ComPtr<IZentrobalt_Core> local = CreateLoadedLocalCore();
    ASSERT_TRUE(remote && local);

    const std::string longList(40'000, 'x');
    const std::pair<const char*, Variant> inputs[] = {
        {"IsLiquid", Variant::Bool(false)},
        {"RoSh", Variant::R8(0.0)},
        {"MolecularWeight", Variant::R8(0.0)},
        {"RoSh", Variant::R8(1.4)},
        {"MolecularWeight", Variant::R8(28.96)},
        {"IsLiquid", Variant::Bool(true)},
        {"RoSh", Variant::R8(0.0)},
        {"Language", Variant::Bstr("EN")},
        {"Language", Variant::Bstr("xx")},
        {"Language", Variant::Bstr("en")},
        {"kappa", Variant::R8(0.0)},
        {"kappa", Variant::R8(1.0)},
        {"QFactor", Variant::Bstr("zero")},
        {"QFactor", Variant::R8(std::numeric_limits<double>::infinity())},
        {"QFactor", Variant::Bstr("1")},
        {"PressureDropFactor", Variant::R8(-1.0)},
        {"VelocityFactor", Variant::R8(0.3048)},
        {"ImageType", Variant::Bstr("JPEG")},
        {"ImageType", Variant::Bstr("PNG")},
        {"ImageQuality", Variant::I4(101)},
        {"ImageQuality", Variant::I4(100)},
        {"NoSuchInput", Variant::R8(1.0)},
        {"Materials", Variant::Bstr(longList)},
        {"Materials", Variant::Bstr(longList)},
        {"Materials", Variant::Bstr(zb::test::AllMaterials())},
        {"DeviceFamily", Variant::Bstr("*")},
        {"PrivateLabel", Variant::Bstr("TALVEN")},
        {"Qmax", Variant::R8(1000.0)},
        {"rho", Variant::R8(0.998)},
        {"eta", Variant::R8(1.0)},
        {"T", Variant::R8(20.0)},
        {"p", Variant::R8(2.0)},
    };
    for (const bool clearFirst : {false, true}) {
        SCOPED_TRACE(clearFirst ? "after a clear" : "without a clear");
        Variant remoteVar;
        Variant localVar;
        if (clearFirst) {
            EXPECT_EQ(remote->ClearResults(remoteVar), local->ClearResults(localVar));
        }
        for (const auto& [name, input] : inputs) {
            remoteVar = input;
            localVar = input;
            EXPECT_EQ(remote->SetInputVariable(name, remoteVar), local->SetInputVariable(name, localVar)) << name;
            EXPECT_EQ(remoteVar, localVar) << name;
        }
        const HRESULT count = remote->CalculateRaw(remoteVar);
        ASSERT_EQ(count, local->CalculateRaw(localVar));
        ASSERT_GT(count, 0);
        EXPECT_EQ(zb::test::ReadResults(*remote, count), zb::test::ReadResults(*local, count));
    }
}

// A sizing run as the main program makes it, and the reading of all its
// results, travel in a handful of requests to the server.
TEST_F(CoreServerProcessTest, ARunAndItsResultsTakeAFewRequests)
{
    ComPtr<IZentrobalt_Core> core = CreateLoadedServerCore();
    ASSERT_TRUE(core);
    const zb::RpcChannel& channel = static_cast<zb::ZentrobaltCoreProxy*>(core.Get())->Channel();
    for (int run = 0; run < 2; ++run) {
        const uint64_t before = channel.RequestsSent();
        const HRESULT count = zb::test::RunSizing(*core, zb::test::WaterRequest());
        ASSERT_GT(count, 0);
        EXPECT_EQ(zb::test::ReadResults(*core, count).size(), static_cast<size_t>(count));
        // The first run also asks whether the core takes the language.
        EXPECT_LE(channel.RequestsSent() - before, run == 0 ? 3u : 2u) << "run " << run;
    }
}

// Water sized for one object, with its label and QFactor, which show in its results.
zb::test::SizingRequest WaterFor(const char* label, double qFactor)
{
    zb::test::SizingRequest request = zb::test::WaterRequest();
    for (auto& [name, value] : request) {
        if (name == "PrivateLabel")
            value = Variant::Bstr(label);
        else if (name == "QFactor")
            value = Variant::R8(qFactor);
    }
    return request;
}

// Two runs without a clear between them, so that the results need more than
// one block; answers the second run's count.
HRESULT RunTwice(IZentrobalt_Core& core, const zb::test::SizingRequest& request)
{
    Variant unused;
    return zb::test::RunSizing(core, request) > 0 ? core.CalculateRaw(unused) : E_FAIL;
}

// What each object reads of its results: the label shows in the name, the
// QFactor in the flow.
using Reads = std::vector<std::pair<Variant, Variant>>;

void ReadNamesAndFlows(IZentrobalt_Core& core, size_t first, size_t end, Reads& reads)
{
    for (size_t index = first; index < end; ++index) {
        Variant name;
        Variant flow;
        EXPECT_EQ(core.GetResultVariable(static_cast<int32_t>(index), "DeviceId", name), S_OK);
        EXPECT_EQ(core.GetResultVariable(static_cast<int32_t>(index), "MaxValidFlow", flow), S_OK);
        reads.emplace_back(std::move(name), std::move(flow));
    }
}

std::string OrderText(const std::vector<size_t>& order)
{
    std::string text;
    for (const size_t object : order)
        text += static_cast<char>('A' + object);
    return text;
}

// The orders in which the objects read the two halves of their results:
// every interleaving for two objects; for more, rounds in every order of them.
std::vector<std::vector<size_t>> ReadOrders(size_t objects)
{
    std::vector<size_t> round(objects);
    std::iota(round.begin(), round.end(), size_t{0});
    std::vector<std::vector<size_t>> orders;
    if (objects == 2) {
        std::vector<size_t> order = {0, 0, 1, 1};
        do
            orders.push_back(order);
        while (std::next_permutation(order.begin(), order.end()));
        return orders;
    }
    do {
        orders.push_back(round);
        orders.back().insert(orders.back().end(), round.begin(), round.end());
    } while (std::next_permutation(round.begin(), round.end()));
    return orders;
}

// Objects of one server read their own results, as in-process, whatever the
// other objects run and read between their calls: the objects run one after
// the other, then read their results in two halves, in many orders.
TEST_F(CoreServerProcessTest, ObjectsOfOneServerReadTheirOwnResults)
{
    const zb::test::SizingRequest requests[] = {WaterFor("TALVEN", 1.0), WaterFor("Harbinova", 1.0),
                                                WaterFor("TALVEN", 2.5)};
    ComPtr<IZentrobalt_Core> local = CreateLoadedLocalCore();
    ASSERT_TRUE(local);
    std::vector<Reads> expected(std::size(requests));
    for (size_t object = 0; object < std::size(requests); ++object) {
        const HRESULT count = RunTwice(*local, requests[object]);
        ASSERT_GT(count, 0);
        ReadNamesAndFlows(*local, 0, static_cast<size_t>(count), expected[object]);
    }

    for (const size_t objects : {2u, 3u}) {
        std::vector<ComPtr<IZentrobalt_Core>> remotes = {CreateLoadedServerCore()};
        ASSERT_TRUE(remotes[0]);
        for (size_t object = 0; object < objects; ++object) {
            if (object > 0)
                remotes.push_back(CreateServerCore());
            ASSERT_EQ(ServerOf(remotes[object]), ServerOf(remotes[0]));
            ASSERT_EQ(RunTwice(*remotes[object], requests[object]), static_cast<HRESULT>(expected[object].size()));
        }
        for (const std::vector<size_t>& order : ReadOrders(objects)) {
            std::vector<Reads> reads(objects);
            for (const size_t object : order) {
                const size_t count = expected[object].size();
                const size_t first = reads[object].size();
                ReadNamesAndFlows(*remotes[object], first, first == 0 ? count / 2 : count, reads[object]);
            }
            for (size_t object = 0; object < objects; ++object)
                ASSERT_TRUE(reads[object] == expected[object]) << OrderText(order) << ": object " << object;
        }
    }
}

// One call made on both objects; its answer and VARIANT must agree.
struct Call {
    const char* method;  // "clear", "set", "run" or "read"
    std::string name;
    Variant value;
};

void ExpectSameAnswers(IZentrobalt_Core& remote, IZentrobalt_Core& local, const std::vector<Call>& calls)
{
    for (const Call& call : calls) {
        const std::string method = call.method;
        Variant remoteValue = call.value;
        Variant localValue = call.value;
        const auto make = [&](IZentrobalt_Core& core, Variant& value) {
            if (method == "clear")
                return core.ClearResults(value);
            if (method == "set")
                return core.SetInputVariable(call.name, value);
            if (method == "run")
                return core.CalculateRaw(value);
            return core.GetResultVariable(0, call.name, value);
        };
        ASSERT_EQ(make(remote, remoteValue), make(local, localValue)) << method << " " << call.name;
        ASSERT_EQ(remoteValue, localValue) << method << " " << call.name;
    }
}

std::vector<Call> WaterCalls()
{
    std::vector<Call> calls = {{"clear", "", {}}};
    for (const auto& [name, value] : zb::test::WaterRequest())
        calls.push_back({"set", name, value});
    return calls;
}

// Held calls that add up to more than one message all reach the core, and a
// run's reply never outgrows a message: the same calls answer as in-process.
TEST_F(CoreServerProcessTest, HeldCallsBeyondOneMessageAnswerAsInProcess)
{
    ComPtr<IZentrobalt_Core> remote = CreateLoadedServerCore();
    ComPtr<IZentrobalt_Core> local = CreateLoadedLocalCore();
    ASSERT_TRUE(remote && local);
    const auto unitTexts = [](size_t count, size_t length) {
        return std::vector<Call>(count, Call{"set", "QUnitString", Variant::Bstr(std::string(length, 'u'))});
    };
    const auto then = [](std::vector<Call> calls, const std::vector<Call>& more) {
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    };
    const Call run = {"run", "", {}};
    const Call read = {"read", "DeviceId", {}};
    const std::pair<const char*, std::vector<Call>> cases[] = {
        {"a clear held before them",
         then(then(then(WaterCalls(), {run}), {{"clear", "", {}}}), then(unitTexts(65, 1024 * 1024), {read}))},
        {"a run that carries them", then(then(WaterCalls(), unitTexts(65, 1024 * 1024)), {run, run, read})},
        {"a run whose first results would not fit the reply",
         then(then(WaterCalls(), unitTexts(64, 1'048'500)), {run, read})},
    };
    for (const auto& [name, calls] : cases) {
        SCOPED_TRACE(name);
        ExpectSameAnswers(*remote, *local, calls);
    }
}

// However many inputs are held, the call that sends them answers within the
// call time limit: they travel in batches that each take a short time.
TEST_F(CoreServerProcessTest, ManyHeldInputsTravelWithinTheCallTimeLimit)
{
    ComPtr<IZentrobalt_Core> remote = CreateLoadedServerCore();
    ASSERT_TRUE(remote);
    static_cast<zb::ZentrobaltCoreProxy*>(remote.Get())->Channel().SetCallTimeout(500ms);
    Variant value;
    ASSERT_EQ(remote->ClearResults(value), S_OK);
    for (int set = 0; set < 50'000; ++set) {
        value = Variant::R8(set);
        ASSERT_EQ(remote->SetInputVariable("Qmax", value), S_OK);
    }
    EXPECT_EQ(remote->GetDatabaseStatus(value), S_OK);
    EXPECT_EQ(value, Variant::Int(1));
}

// The call that sends a full batch of held calls answers the batch's failure,
// as it would have had it been sent alone: the time limit that cut a stopped
// server, the death of a killed one. Only then are later calls disconnected.
TEST_F(CoreServerProcessTest, TheCallThatSendsAFailedHeldBatchAnswersItsFailure)
{
    const struct {
        const char* name;
        int signal;
        bool clearSends;  // ClearResults sends the batch, else a set does
        HRESULT expected;
        const char* limit;
    } cases[] = {
        {"stopped, a set sends", SIGSTOP, false, RPC_E_TIMEOUT, "the server did no work for 300 ms"},
        {"stopped, a clear sends", SIGSTOP, true, RPC_E_TIMEOUT, "the server did no work for 300 ms"},
        {"killed, a set sends", SIGKILL, false, RPC_E_SERVER_DIED, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IZentrobalt_Core> core = CreateLoadedServerCore();
        ASSERT_TRUE(core);
        auto& proxy = *static_cast<zb::ZentrobaltCoreProxy*>(core.Get());
        proxy.Channel().SetCallTimeout(300ms);
        Variant value;
        ASSERT_EQ(core->ClearResults(value), S_OK);  // held: the batch has begun
        const pid_t server = ServerOf(core);
        ASSERT_EQ(::kill(server, c.signal), 0);
        if (c.signal == SIGKILL) {
            ASSERT_TRUE(zb::test::WaitUntilProcessEnds(server));
        }
        for (size_t held = 1; held < zb::kMaxBatchCalls; ++held) {
            value = Variant::R8(static_cast<double>(held));
            ASSERT_EQ(core->SetInputVariable("Qmax", value), S_OK) << held;
        }
        value = Variant::R8(1.0);
        EXPECT_EQ(c.clearSends ? core->ClearResults(value) : core->SetInputVariable("Qmax", value), c.expected);
        EXPECT_EQ(proxy.LimitReached(), c.limit);
        EXPECT_EQ(core->SetInputVariable("Qmax", value), RPC_E_DISCONNECTED);
        EXPECT_TRUE(zb::test::WaitUntilProcessEnds(server));
    }
}

// Inputs held when the server dies are answered at once: the run that would
// carry them, and every later call, fail (the server is asked whether it is
// there once for each batch, not for each held input).
TEST_F(CoreServerProcessTest, AServerDeadWithHeldInputsFailsTheRunAtOnce)
{
    ComPtr<IZentrobalt_Core> core = CreateLoadedServerCore();
    ASSERT_TRUE(core);
    Variant value;
    ASSERT_GT(zb::test::RunSizing(*core, zb::test::WaterRequest()), 0);  // the language is known now
    ASSERT_EQ(core->ClearResults(value), S_OK);
    for (const auto& [name, input] : zb::test::WaterRequest()) {
        value = input;
        ASSERT_EQ(core->SetInputVariable(name, value), S_OK) << name;
    }
    const pid_t server = ServerOf(core);
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(zb::test::WaitUntilProcessEnds(server));

    EXPECT_TRUE(FAILED(core->CalculateRaw(value)));
    value = Variant::R8(2.0);
    EXPECT_TRUE(FAILED(core->SetInputVariable("p", value)));
    EXPECT_TRUE(FAILED(core->GetResultVariable(0, "DeviceId", value)));
    EXPECT_TRUE(FAILED(core->ClearResults(value)));
}

TEST_F(CoreServerProcessTest, ReleasingAnyObjectEndsTheServer)
{
    ComPtr<IZentrobalt_Core> first = CreateServerCore();
    ComPtr<IZentrobalt_Core> second = CreateServerCore();
    ASSERT_TRUE(first && second);
    const pid_t server = ServerOf(first);
    ASSERT_EQ(ServerOf(second), server);  // the class object serves many objects

    first.Reset();
    EXPECT_TRUE(zb::test::WaitUntilProcessEnds(server));
    Variant value;
    EXPECT_TRUE(FAILED(second->GetDatabaseStatus(value)));
}

TEST_F(CoreServerProcessTest, AKilledServerMakesEveryCallFailAtOnce)
{
    ComPtr<IZentrobalt_Core> core = CreateServerCore();
    ASSERT_TRUE(core);
    Variant value;
    ASSERT_EQ(core->UpdateDatabase(value), S_OK);
    ASSERT_EQ(::kill(ServerOf(core), SIGKILL), 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(FAILED(core->CalculateRaw(value)));
    EXPECT_TRUE(FAILED(core->GetResultVariable(0, "Version", value)));
    Variant name = Variant::Bstr("Qmax");
    EXPECT_TRUE(FAILED(core->SetInputVariable("Qmax", name)));
    // None of them waits for the call time limit, however busy the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, zb::RpcClientConnection::kDefaultCallTimeout / 2);
}

TEST_F(CoreServerProcessTest, TheServerEndsWithItsClient)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t client = ::fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
        ::close(pipeFds[0]);
        ComPtr<IZentrobalt_Core> core;
        pid_t server = -1;
        if (SUCCEEDED(CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core,
                                       core.PutVoid())))
            server = ServerOf(core);
        (void)!::write(pipeFds[1], &server, sizeof server);
        ::raise(SIGKILL);  // dies holding the object
    }
    ::close(pipeFds[1]);
    pid_t server = -1;
    ASSERT_EQ(::read(pipeFds[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(client, &status, 0);
    ASSERT_GT(server, 0);
    EXPECT_TRUE(zb::test::WaitUntilProcessEnds(server));
}

TEST_F(CoreServerProcessTest, AMissingDatabaseEndsTheStartWithItsMessage)
{
    // A copy of the program in a folder without a device database.
    const auto folder = zb::test::MakeTempDir("lonely");
    const auto program = folder / "zentrobalt-core";
    std::filesystem::copy_file(CoreProgram(), program);
    Registry::DeleteValue(RegistryHive::LocalMachine, "SOFTWARE\\TALVEN\\Zentrobalt-Core", "Path");

    const zb::test::ProgramRun run = RunProgram({program.string()});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_NE(run.errorOutput.find("Zentrobalt-Core Critical ERROR"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Could not open the Database!\n"), std::string::npos) << run.errorOutput;

    // A client creating the class gets a failure, not a hang.
    RegisterCoreServer(program.string());
    ComPtr<IZentrobalt_Core> core;
    EXPECT_TRUE(FAILED(
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, core.PutVoid())));
}

TEST_F(CoreServerProcessTest, ADatabaseTooDeepForTheMainThreadsStackEndsTheStartWithItsMessage)
{
    Registry::DeleteValue(RegistryHive::LocalMachine, "SOFTWARE\\TALVEN\\Zentrobalt-Core", "Path");
    const auto folder = zb::test::DeepTableDatabaseCopy("ZBTDB.mdb", "ZBTDB.udl");
    const auto program = folder / "zentrobalt-core";
    std::filesystem::copy_file(CoreProgram(), program);

    const zb::test::ProgramRun run = RunProgram({program.string()});
    EXPECT_EQ(run.exitCode, 255);
    // SQLite's structure check refused it.
    EXPECT_NE(run.errorOutput.find("Could not open the Database!\nError: 80030109\n"), std::string::npos)
        << run.errorOutput;
}

TEST_F(CoreServerProcessTest, AHostileDatabaseIsRefusedWithItsMessageAndLeavesNothingBehind)
{
    Registry::DeleteValue(RegistryHive::LocalMachine, "SOFTWARE\\TALVEN\\Zentrobalt-Core", "Path");
    const auto temporary = zb::test::MakeTempDir("sqlite-temporary");
    zb::test::ScopedEnvironmentVariable sqliteTemporary{"SQLITE_TMPDIR", temporary.string()};
    for (const zb::test::DatabaseEdit& edit : zb::test::HostileEdits("ZBT_DEVICE_DATA")) {
        SCOPED_TRACE(edit.name);
        // The program beside the file, as installed: its data link and, after
        // it, the file itself are tried.
        const auto folder = zb::test::ChangedDatabaseCopy("ZBTDB.mdb", "ZBTDB.udl", edit.statements);
        const auto program = folder / "zentrobalt-core";
        std::filesystem::copy_file(CoreProgram(), program);
        const auto contents = [&] {
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.insert(entry.path().filename().string());
            return names;
        };
        const std::set<std::string> before = contents();

        const zb::test::ProgramRun run = RunProgram({program.string()});
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_NE(run.errorOutput.find("Could not open the Database!\nOne of the DataTables has a wrong structure!"),
                  std::string::npos)
            << run.errorOutput;
        EXPECT_EQ(contents(), before);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
    }
}

TEST_F(CoreServerProcessTest, RegisteringAndUnregisteringLeavesTheRegistryAsItWas)
{
    ASSERT_EQ(RunProgram({CoreProgram(), "-UnRegServer"}).exitCode, 0);
    EXPECT_FALSE(Registry::KeyExists(RegistryHive::ClassesRoot, kClassKey));
    const std::string before = zb::test::DumpHive(RegistryHive::ClassesRoot);

    ASSERT_EQ(RunProgram({CoreProgram(), "/xRegServerx"}).exitCode, 0);
    // The command line starts the core, its path quoted where it holds a blank.
    const std::string commandLine =
        Registry::QueryString(RegistryHive::ClassesRoot, kClassKey + "\\LocalServer32", "").value_or("");
    EXPECT_EQ(zb::LocalServerProcess::SplitCommandLine(commandLine), std::vector<std::string>{CoreProgram()});
    ASSERT_EQ(RunProgram({CoreProgram(), "something", "unregserver"}).exitCode, 0);
    EXPECT_EQ(zb::test::DumpHive(RegistryHive::ClassesRoot), before);
}

TEST_F(CoreServerProcessTest, EachHiveIsRegisteredAndUnregisteredOnItsOwn)
{
    zb::test::ExpectEachHiveRegistersOnItsOwn([](bool machine, bool unregister) {
        zb::test::ScopedEnvironmentVariable machineRegistration{
            "ZENTROBALT_MACHINE_REGISTRATION", machine ? std::optional<std::string>("1") : std::nullopt};
        const zb::test::ProgramRun run = RunProgram({CoreProgram(), unregister ? "UNREGSERVER" : "REGSERVER"});
        return zb::test::RegistrationRun{run.exitCode, run.errorOutput};
    });
}

TEST_F(CoreServerProcessTest, RegistrationThatCannotWriteFailsWithAMessage)
{
    const auto hive = Registry::HiveFile(RegistryHive::ClassesRoot);
    const std::filesystem::path saved = hive.string() + ".saved";
    std::filesystem::copy_file(hive, saved, std::filesystem::copy_options::overwrite_existing);
    const std::string damaged = "ZENTROBALT-REGISTRY 1\nK\tCLSID\nnot a record\nEND\n";
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << damaged;
    for (const char* word : {"REGSERVER", "UNREGSERVER"}) {
        const zb::test::ProgramRun run = RunProgram({CoreProgram(), word});
        EXPECT_NE(run.exitCode, 0) << word;
        EXPECT_NE(run.errorOutput.find("failed"), std::string::npos) << run.errorOutput;
        EXPECT_NE(run.errorOutput.find(hive.string() + ":3:"), std::string::npos) << run.errorOutput;
    }
    EXPECT_EQ(zb::test::ReadWholeFile(hive), damaged);  // never overwritten
    std::filesystem::rename(saved, hive);  // the modules of the later tests stay registered
}

TEST_F(CoreServerProcessTest, AFailedMachineRegistrationNamesTheMachinesFolder)
{
    // An installed layout whose machine hive is damaged.
    const auto prefix = zb::test::MakeTempDir("installed");
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/zentrobalt/registry");
    std::filesystem::copy_file(CoreProgram(), prefix / "bin/zentrobalt-core");
    const auto machineFolder = prefix / "share/zentrobalt/registry";
    std::ofstream(machineFolder / "HKEY_LOCAL_MACHINE.hive") << "ZENTROBALT-REGISTRY 1\nnot a record\nEND\n";

    zb::test::ScopedEnvironmentVariable machine{"ZENTROBALT_MACHINE_REGISTRATION", "1"};
    const zb::test::ProgramRun run = RunProgram({(prefix / "bin/zentrobalt-core").string(), "REGSERVER"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errorOutput.find("the registry in " + machineFolder.string() + " could not be changed"),
              std::string::npos)
        << run.errorOutput;
    EXPECT_EQ(run.errorOutput.find(Registry::Directory().string()), std::string::npos) << run.errorOutput;
}

}  // namespace
