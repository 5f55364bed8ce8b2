// Edits a copy of one of the shipped databases as the input says and reads it
// as the program does: the device database as the core opens and loads it
// (row tables, named 2-D tables, module objects, texts), the unit database as
// the main program starts on it (revision, unit tables). A hostile file may
// at most be refused: no hang, no unbounded memory, no crash.
//
// Input: a first byte whose bit 0 picks the database (device, units) and
// whose bit 1 picks the kind of edit; the rest is either SQL run on the copy
// (ATTACH refused, bounded in steps, the schema writable) or patches of the
// file's bytes, each a 32-bit offset (taken modulo the file size), a 16-bit
// length and that many bytes.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "../support/ModuleRegistration.h"
#include "../support/ScratchFolder.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "core/records/DatabaseData.h"
#include "core/server/DatabaseLoader.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/UnitTable.h"
#include "platform/com/ComRuntime.h"
#include "platform/oledb/StatementStepLimit.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/ui/MessageBoxService.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_database: %s\n", what.c_str());
    std::abort();
}

// Module failures of a loaded file are boxes that nobody answers here.
class SilentBoxes final : public zb::MessageBoxService {
public:
    int Show(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

// The shipped databases, modules registered in the scratch registry, COM ready.
class Setting {
public:
    Setting()
    {
        zb::fuzz::RegisterModules(zb::ProgramDirectory());
        for (const char* file : {"ZBTDB.mdb", "Units.mdb"}) {
            std::ifstream in(fs::path(zb::ProgramDirectory()) / file, std::ios::binary);
            m_images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (m_images.back().empty())
                Fail(std::string("no ") + file + " beside the program");
        }
        CoInitialize();
    }

    const std::string& Image(bool units) const { return m_images[units ? 1 : 0]; }

private:
    std::vector<std::string> m_images;
    SilentBoxes m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

int DenyAttaching(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

// Runs the script on the file; its failures are part of the game.
void RunScript(const fs::path& file, std::string_view script)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_set_authorizer(db, DenyAttaching, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        const std::string text(script.substr(0, script.find('\0')));
        const zb::StatementStepLimit limit(db, 2'000'000);
        sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void ApplyPatches(std::string& image, std::span<const uint8_t> patches)
{
    while (patches.size() >= 6 && !image.empty()) {
        uint32_t offset = 0;
        uint16_t length = 0;
        std::memcpy(&offset, patches.data(), 4);
        std::memcpy(&length, patches.data() + 4, 2);
        patches = patches.subspan(6);
        const size_t count = std::min<size_t>(length, patches.size());
        for (size_t k = 0; k < count; ++k)
            image[(offset + k) % image.size()] = static_cast<char>(patches[k]);
        patches = patches.subspan(count);
    }
}

void ReadDeviceDatabase(const fs::path& folder)
{
    CDeviceDatabase database;
    if (FAILED(database.Connect(folder.string() + "/")))
        return;
    database.GetString(1, "en", "en");
    DatabaseData data;
    TraceLogger logger = TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT);
    zb::DatabaseLoader(database, data, logger).Load();
    data.Free();
    database.Close();
}

void ReadUnitDatabase(const fs::path& folder)
{
    CSubstanceDatabase database;
    if (FAILED(database.Open(folder.string() + "/")) || !database.HasUnitTables())
        return;
    database.GetRevision();
    UnitChoices<CFactorUTemperatureAccessor>(database);
    UnitChoices<CFactorUPressureAccessor>(database);
    UnitChoices<CFactorUDensityAccessor>(database);
    UnitChoices<CFactorUViscosityAccessor>(database);
    UnitChoices<CFactorUFlowRateAccessor>(database);
    database.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Setting setting;
    if (size < 1)
        return 0;
    const bool units = (data[0] & 1) != 0;
    const bool patching = (data[0] & 2) != 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);

    const fs::path folder = zb::fuzz::Scratch() / "database";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / (units ? "Units.mdb" : "ZBTDB.mdb");
    std::string image = setting.Image(units);
    if (patching)
        ApplyPatches(image, rest);
    std::ofstream(file, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!patching)
        RunScript(file, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));

    if (units)
        ReadUnitDatabase(folder);
    else
        ReadDeviceDatabase(folder);
    return 0;
}
