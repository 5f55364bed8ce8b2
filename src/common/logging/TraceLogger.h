#pragma once
// A named handle on a TraceLog, usually a member of the class whose name it
// carries. It may hold a source position that applies to its next line only.
// Without a TraceLog or with a null format every call does nothing, and no
// call ever fails. Format strings are checked by the compiler.
#include "common/logging/FixedText.h"
#include "common/logging/TraceLevel.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

class TraceLog;

class TraceLogger {
public:
    // Copies the name (an empty name makes an unnamed logger, which follows
    // the global level); leaves the level map alone.
    explicit TraceLogger(TraceLog* log = nullptr, const char* name = nullptr);
    TraceLogger(const TraceLogger& other);
    TraceLogger& operator=(const TraceLogger& other);
    ~TraceLogger() = default;

    [[gnu::format(printf, 2, 3)]] void Trace(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void Debug(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void Info(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void Error(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void Critical(const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void Log(TraceLevel level, const char* format, ...);
    // Uses the pending source position, if any, and clears it.
    [[gnu::format(printf, 3, 0)]] void LogV(TraceLevel level, const char* format, va_list args);

    // An explicit source position; the pending one is neither used nor cleared.
    [[gnu::format(printf, 5, 6)]] void LogAt(TraceLevel level, int line, const char* file, const char* format, ...);
    [[gnu::format(printf, 5, 0)]] void LogAtV(TraceLevel level, int line, const char* file, const char* format,
                                              va_list args);

    // Keeps the line and at most 511 characters of the file text for the next line.
    TraceLogger& SetSourcePosition(int line, const char* file);

    // Whether a line at this level would be written; lets a caller skip the
    // work of preparing lines nobody reads.
    bool Admits(TraceLevel level) const { return m_log && IsEnabled(level); }

    // The level of this logger's name; for an unnamed logger the global level.
    void SetLevel(TraceLevel level);
    // The raw entry (may be LEVEL_PARENT); LEVEL_NONE without a TraceLog.
    TraceLevel GetLevel() const;

private:
    static constexpr size_t kSourceFileBufferSize = 512;

    const char* NameOrNull() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    bool IsEnabled(TraceLevel level) const;
    bool HasPendingPosition() const;
    void ClearPendingPosition();

    TraceLog* m_log = nullptr;  // not owned
    std::string m_name;  // empty for an unnamed logger
    FixedText<kSourceFileBufferSize> m_sourceFile;
    int m_sourceLine = -1;
    // The log's level generation (high half) and this name's effective level
    // then (low half); 0 when not yet asked. Spares a disabled call the lock.
    mutable std::atomic<uint64_t> m_cachedLevel{0};
};
