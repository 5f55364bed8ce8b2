// Feeds arbitrary bytes as a log configuration file through the configuration
// reading, then logs through the resulting settings (line format, levels, size
// limit) into /dev/null, so every buffer the configuration can shape is used.
#include "common/logging/LogFileSize.h"
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "platform/profile/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxLoggers = 32;  // keeps one input fast

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zb::PrivateProfile config = zb::PrivateProfile::Parse(text);
    (void)zb::ParseLogFileSize(config.GetString("Settings", "MaxLogFileSize", ""));

    // A program without a configuration file of its own, so only this input counts.
    TraceLog log("/nonexistent/fuzz_logcfg");
    log.Open("/dev/null", LEVEL_TRACE);
    log.ApplyConfig(config, LEVEL_INFO);

    size_t loggers = 0;
    for (const std::string& line : config.GetSection("LogLevels")) {
        if (++loggers > kMaxLoggers)
            break;
        const std::string name = line.substr(0, line.find('='));
        TraceLogger logger = log.CreateLogger(name.c_str(), LEVEL_PARENT);
        logger.SetSourcePosition(12, line.c_str()).Trace("%s[%d] %s", "fuzz.cpp", 1, line.c_str());
        logger.Critical("%s", std::string(text).c_str());
    }
    TraceLogger unnamed = log.CreateLogger(nullptr, LEVEL_PARENT);
    unnamed.Info("%s[%d] flow=%f", "fuzz.cpp", 2, 12.5);
    log.Write(LEVEL_CRITICAL, 3, "fuzz.cpp", nullptr, std::string(text).c_str());
    return 0;
}
