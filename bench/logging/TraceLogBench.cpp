// Cost of a log call: at a disabled level it must be close to nothing, as the
// level test comes before any formatting; enabled, a line goes to a file.
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "platform/paths/ProgramPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A log for a made-up program in a private temporary folder.
struct BenchLog {
    std::filesystem::path dir = zb::CreatePrivateTempDirectory();
    TraceLog log{(dir / "bench.exe").string()};

    ~BenchLog()
    {
        log.Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void DisabledCall(benchmark::State& state)
{
    BenchLog bench;
    bench.log.Open((bench.dir / "bench.log").c_str(), LEVEL_WARN);
    TraceLogger logger = bench.log.CreateLogger("CPageMeters", LEVEL_PARENT);
    int line = 0;
    for (auto _ : state)
        logger.Info("%s[%d] flow=%f unit=%s", "PageMeters.cpp", ++line, 12.5, "kg/h");
}
BENCHMARK(DisabledCall);

void DisabledCallOnAClosedLog(benchmark::State& state)
{
    BenchLog bench;  // never opened: the core's situation
    TraceLogger logger = bench.log.CreateLogger(nullptr, LEVEL_PARENT);
    int line = 0;
    for (auto _ : state)
        logger.Trace("%s[%d] flow=%f", "Core.cpp", ++line, 12.5);
}
BENCHMARK(DisabledCallOnAClosedLog);

void EnabledCallToAFile(benchmark::State& state)
{
    BenchLog bench;
    bench.log.Open((bench.dir / "bench.log").c_str(), 0, 0, 0, nullptr, 16 * 1024 * 1024, LEVEL_INFO);
    TraceLogger logger = bench.log.CreateLogger("CPageMeters", LEVEL_PARENT);
    int line = 0;
    for (auto _ : state)
        logger.Info("%s[%d] flow=%f unit=%s", "PageMeters.cpp", ++line, 12.5, "kg/h");
}
BENCHMARK(EnabledCallToAFile);

}  // namespace
