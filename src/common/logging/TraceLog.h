#pragma once
// The process-wide file logger: the log file, the line layout, the global
// level and a level per logger name. Code logs through TraceLogger handles made
// by CreateLogger; one text line is written per call.
//
// A line is tested against the effective level of its logger before anything
// is formatted, so a disabled call costs one map lookup. Lines are composed in
// fixed buffers and appended whole under a lock shared by all processes of the
// same executable name (a line that cannot get it within 150 ms is dropped);
// threads of one process are serialised by a mutex.
//
// Settings come from the arguments of Open and, when it exists, from the
// configuration file named after the executable (see TraceLogPaths.h):
//   [Settings]  LogLevel, LogFormat, FlushBuffers, FileNameWithDate,
//               MaxLogFileSize (e.g. 512KB, 2mb), AppendToLogFile
//   [LogLevels] loggerName=levelName
//
// Line format variables: $DATE $TIME $LEVEL $MESSAGE $LOGGER $LINE $FILE
// $PROCESS $THREAD; a variable name is a run of upper-case letters.
#include "common/logging/FixedText.h"
#include "common/logging/TraceLevel.h"
#include "platform/files/FileLock.h"
#include "platform/paths/ProgramPaths.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zb {
class PrivateProfile;
}
class TraceLogger;

class TraceLog {
public:
    // The process's log, created on first use and kept to the end of the
    // process; at exit it writes its END banner and falls silent.
    static TraceLog* Instance();

    // A closed log at LEVEL_NONE for the program at executablePath, which
    // names its configuration file, default log file and lock.
    explicit TraceLog(std::string executablePath = zb::ExecutablePath());
    ~TraceLog();

    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Closes an open file, takes the arguments, lets the configuration file
    // override them and opens the file: fileName unchanged when given, else
    // named after the executable in the state folder. Writes a separator line
    // (when appending) and the START banner. False when the file cannot be opened.
    bool Open(const char* fileName, int32_t fileNameWithDate, int32_t appendToLogFile, int32_t flushBuffers,
              const char* subfolder, uint32_t maxLogFileSize, TraceLevel level);
    bool Open(const char* fileName, TraceLevel level);
    // Writes the END banner and closes the file; nothing when closed.
    void Close();
    bool IsOpen() const;

    // Takes the other log's settings, level map and (a duplicate of) its open
    // file, then writes a START banner. False for null, self or a closed log.
    bool Attach(TraceLog* other);

    // Reads the configuration file (null: the default path); false, changing
    // nothing, when no file exists there.
    bool LoadConfig(const char* configPath, TraceLevel level);
    // LoadConfig's work on an already read configuration.
    void ApplyConfig(const zb::PrivateProfile& config, TraceLevel level);

    // With a logger name its map entry, without one the global level.
    void SetLevel(TraceLevel level, const char* loggerName = nullptr);
    // With a logger name its map entry (LEVEL_NONE when absent), without one the global level.
    TraceLevel GetLevel(const char* loggerName = nullptr) const;

    // A handle on this log; a name not yet in the map is entered with defaultLevel.
    void CreateLogger(TraceLogger& logger, const char* loggerName, TraceLevel defaultLevel);
    TraceLogger CreateLogger(const char* loggerName, TraceLevel defaultLevel);

    [[gnu::format(printf, 4, 0)]] void Write(TraceLevel level, const char* loggerName, const char* format,
                                             va_list args);
    // With a source position (line -1 and null file for none).
    [[gnu::format(printf, 6, 0)]] void Write(TraceLevel level, int sourceLine, const char* sourceFile,
                                             const char* loggerName, const char* format, va_list args);
    // The text is the message as it is: a '%' in it is not interpreted.
    void Write(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName, const char* text);

    void SetFlushBuffers(int32_t flush);
    void SetFileNameWithDate(int32_t withDate);
    void SetAppendToLogFile(int32_t append);
    // An empty or null text clears the setting.
    void SetSubfolder(const char* subfolder);
    void SetLineFormat(const char* lineFormat);
    void SetFileName(const char* fileName);
    // 0 means no limit.
    void SetMaxLogFileSize(uint32_t maxSize);

    // The file descriptor, -1 while closed; always true.
    bool GetFileHandle(int& handle) const;
    // Nothing to do: names are owned by their loggers.
    void ReleaseName(const char* loggerName);

    // "trace" ... "critical", "parent", "none"; any other number gives "none".
    static const char* LevelName(TraceLevel level);
    // The exact, case-sensitive names above; anything else, digits included, gives LEVEL_NONE.
    static TraceLevel LevelFromName(const char* name);

private:
    friend class TraceLogger;  // keeps the effective level of its name between changes

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    using LevelMap = std::unordered_map<std::string, TraceLevel, NameHash, std::equal_to<>>;

    static constexpr size_t kMessageBufferSize = 4096;
    static constexpr size_t kLineBufferSize = 5120;

    // Changes with every change of a level; never 0.
    uint32_t LevelGeneration() const noexcept { return m_levelGeneration.load(std::memory_order_acquire); }
    // The level a line of that logger needs; LEVEL_NONE writes nothing.
    TraceLevel EffectiveLevel(const char* loggerName) const;

    // The functions below expect m_mutex to be held.
    void LevelsChangedLocked();
    TraceLevel EffectiveLevelLocked(const char* loggerName) const;
    bool IsOpenLocked() const { return m_file >= 0; }
    void CloseLocked();
    bool LoadConfigLocked(const std::string& configPath, TraceLevel level);
    void ApplyConfigLocked(const zb::PrivateProfile& config, TraceLevel level);
    void SetMaxLogFileSizeLocked(uint32_t maxSize);
    TraceLevel GetLevelLocked(const char* loggerName) const;
    bool PassesLevelLocked(TraceLevel level, const char* loggerName) const;
    void WriteTextLocked(TraceLevel level, const char* text);
    void ReportFormatFaultLocked(const char* format);
    void EmitLocked(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName);
    void ComposeLine(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName);
    void ExpandVariable(std::string_view name, TraceLevel level, int sourceLine, const char* sourceFile,
                        const char* loggerName);
    void AppendLine();
    std::string DefaultFileName() const;
    std::string Banner(std::string_view kind) const;

    mutable std::mutex m_mutex;
    const std::string m_executablePath;
    LevelMap m_levels;
    int m_file = -1;
    std::string m_fileName;
    std::optional<zb::FileLock> m_lock;  // empty when the lock file cannot be made
    FixedText<kMessageBufferSize> m_message;
    FixedText<kLineBufferSize> m_line;
    std::string m_lineFormat;
    bool m_flushBuffers = false;
    bool m_fileNameWithDate = false;
    std::string m_subfolder;
    bool m_appendToLogFile = false;
    bool m_sizeLimited = false;
    uint32_t m_maxLogFileSize = 0;
    TraceLevel m_globalLevel = LEVEL_NONE;
    std::atomic<uint32_t> m_levelGeneration{1};
};
