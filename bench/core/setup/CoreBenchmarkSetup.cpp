/*
 * Prepares a benchmark process for the core once: a private registry folder, registration of the
 * component libraries and the core server, an open device database and a loaded in-process core.
 * PrepareCore guards that one-time Prepare. UseCatalogueTimes then switches to an enlarged copy of
 * the catalogue. WaterForEveryMaterial and RunSizingAndReadResults make the standard water request
 * and read back the result variables. Any setup failure prints a message and ends the process, so
 * no benchmark times a broken state.
 */
#include "setup/CoreBenchmarkSetup.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/registry/Registry.h"

#include <sqlite3.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace zb::bench {
namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "benchmark setup: %s\n", what.c_str());
    std::exit(1);
}

void Run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    // args[0] is taken as the path itself, with no PATH search, and the call fails unless the
    // child exits normally with status 0. The const_cast only matches posix_spawn's signature,
    // since argv outlives the call.
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("running " + argv[0] + " failed");
}

// Keeps the benchmark's registry apart from the user's; removed at exit.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        // mkdtemp replaces the XXXXXX in place with a unique suffix. The variable is set in this
        // process, and every program Run starts gets it through environ.
        std::string pattern = (std::filesystem::temp_directory_path() / "zbbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            Fail("cannot create a registry folder");
        m_folder = pattern;
        ::setenv("ZENTROBALT_REGISTRY_DIR", m_folder.c_str(), 1);
    }
    ~PrivateRegistry()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

PrivateRegistry& BenchRegistry()
{
    // Built on first use and destroyed at normal exit, which removes the folder.
    static PrivateRegistry registry;
    return registry;
}

void Execute(sqlite3* database, const std::string& statement)
{
    char* error = nullptr;
    if (sqlite3_exec(database, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        Fail("catalogue: " + message);
    }
}

// Every device `factor` times, each copy with its own id and its original's place in the order.
void MultiplyDevices(const std::filesystem::path& file, int factor)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK)
        Fail("cannot open " + file.string());
    // Passes copy a fixed snapshot of the original rows, so each pass adds the original count
    // instead of doubling. Each pass shifts the snapshot's ids by another 100000: with factor 3,
    // device 7 appears as 7, 100007 and 200007.
    Execute(database, "BEGIN; CREATE TEMP TABLE copies AS SELECT * FROM ZBT_DEVICE_DATA;");
    for (int k = 1; k < factor; ++k)
        Execute(database,
                "UPDATE copies SET DeviceId = DeviceId + 100000; "
                "INSERT INTO ZBT_DEVICE_DATA SELECT * FROM copies;");
    Execute(database, "COMMIT;");
    sqlite3_close(database);
}

void Prepare()
{
    // Called first so that the registrations below go into the private folder.
    BenchRegistry();
    const std::filesystem::path programs = ProgramDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(programs)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libZentrobalt_") && name.ends_with(".so"))
            Run({(programs / "zentrobalt-regsvr").string(), entry.path().string()});
    }
    Run({(programs / "zentrobalt-core").string(), "REGSERVER"});

    CoInitialize();
    if (FAILED(g_deviceDatabase.Connect()))
        Fail("the device database in " + programs.string() + " does not open");
    ComPtr<IZentrobalt_Core> core;
    CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid());
    Variant unused;
    // Loading through an in-process core here stops at once on an unreadable catalogue, before any
    // benchmark starts.
    if (!core || core->UpdateDatabase(unused) != S_OK)
        Fail("the device database does not load");
}

}  // namespace

void UseCatalogueTimes(int factor)
{
    PrepareCore();
    const std::filesystem::path folder = BenchRegistry().Folder() / ("catalogue-" + std::to_string(factor));
    std::filesystem::create_directories(folder);
    const std::filesystem::path programs = ProgramDirectory();
    // Overwriting restarts from the original files, so a repeated call does not multiply a
    // catalogue that is already enlarged.
    for (const char* name : {"ZBTDB.mdb", "ZBTDB.udl"})
        std::filesystem::copy_file(programs / name, folder / name, std::filesystem::copy_options::overwrite_existing);
    MultiplyDevices(folder / "ZBTDB.mdb", factor);
    // Points the registry's path at the copy, then reconnects the global device database to it.
    Registry::SetString(RegistryHive::LocalMachine, "SOFTWARE\\TALVEN\\Zentrobalt-Core", "Path", folder.string());
    if (FAILED(g_deviceDatabase.Connect()))
        Fail("the catalogue in " + folder.string() + " does not open");
}

void PrepareCore()
{
    // A function-local static runs Prepare only once, even across threads; prepared is always true
    // because Prepare ends the process on failure.
    static const bool prepared = (Prepare(), true);
    (void)prepared;
}

SizingInputs WaterForEveryMaterial()
{
    std::string materials;
    // Each English material name is followed by ';', so two names give "a;b;". The list is empty
    // when g_dbData holds none.
    for (const MaterialRecord& material : g_dbData.pMaterials) {
        if (material.Language == "en")
            materials += material.MaterialName + ";";
    }
    return {
        {"Language", Variant::Bstr("en")},
        {"PrivateLabel", Variant::Bstr("TALVEN")},
        {"DeviceFamily", Variant::Bstr("*")},
        {"Materials", Variant::Bstr(materials)},
        {"IsVolumeFlow", Variant::Bool(false)},
        {"IsStandardVolumeFlow", Variant::Bool(false)},
        {"IsLiquid", Variant::Bool(true)},
        {"Qmax", Variant::R8(1000.0)},
        {"QmaxTransformed", Variant::R8(1000.0)},
        {"rho", Variant::R8(0.998)},
        {"IsRhoStandard", Variant::Bool(false)},
        {"eta", Variant::R8(1.002)},
        {"QFactor", Variant::R8(1.0)},
        {"QUnitString", Variant::Bstr("kg/h")},
        {"p", Variant::R8(1.0)},
        {"PressureDropUnitString", Variant::Bstr("bar")},
        {"VelocityUnitString", Variant::Bstr("m/s")},
        {"T", Variant::R8(20.0)},
        {"RoSh", Variant::R8(1.0)},
        {"kappa", Variant::R8(1.0)},
        {"MolecularWeight", Variant::R8(18.015)},
        {"ImageWidth", Variant::I4(300)},
        {"ImageHeight", Variant::I4(200)},
        {"MeterType", Variant::I4(0)},
    };
}

int32_t RunSizingAndReadResults(IZentrobalt_Core& core, const SizingInputs& inputs)
{
    Variant var;
    // Clearing first drops the previous run's results. var is reused as the in and out value of
    // every call.
    core.ClearResults(var);
    for (const auto& [name, value] : inputs) {
        var = value;
        core.SetInputVariable(name, var);
    }
    const HRESULT count = core.CalculateRaw(var);
    if (FAILED(count))
        Fail("the sizing run failed");
    // The low 16 bits of the returned HRESULT are the result count: 0x0003002A gives 42.
    const int32_t results = count & 0xFFFF;
    for (int32_t index = 0; index < results; ++index) {
        for (const char* name : {"DeviceId", "DeviceDbId", "MinValidFlow", "MaxValidFlow", "ChokedFlowLimitValue",
                                 "MaxVelocityLimitValue", "ErrorGraphData", "VelocityGraphData",
                                 "PressureDropGraphData", "ErrorTable", "VelocityTable", "PressureDropTable"}) {
            // Twelve variables are read per result, and the first failed read ends the process.
            if (FAILED(core.GetResultVariable(index, name, var)))
                Fail(std::string("reading ") + name + " failed");
        }
    }
    return results;
}

}  // namespace zb::bench
