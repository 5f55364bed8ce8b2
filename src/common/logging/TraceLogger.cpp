/*
 * Provides the handle through which code writes lines to a TraceLog under one logger name. Every
 * level method funnels into LogV, which tests the level and hands the call to the log. A source
 * position set by SetSourcePosition is pending for exactly the next LogV call and is cleared there
 * whether or not the line was written. LogAt takes its position directly and leaves any pending
 * one alone. IsEnabled keeps the logger's effective level cached against the log's level
 * generation, so a disabled call normally skips the log's lock and name lookup.
 */
#include "common/logging/TraceLogger.h"

#include "common/logging/TraceLog.h"

// Every variadic entry point forwards its arguments to LogV.
#define ZB_FORWARD_TO_LOGV(level, format)                                                                              \
    do {                                                                                                               \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        LogV(level, format, args);                                                                                     \
        va_end(args);                                                                                                  \
    } while (false)

// A null name is kept as empty text.
TraceLogger::TraceLogger(TraceLog* log, const char* name) : m_log(log), m_name(name ? name : "")
{ }

// The cached level is left out of the copy, which looks its level up on its own.
TraceLogger::TraceLogger(const TraceLogger& other)
    : m_log(other.m_log), m_name(other.m_name), m_sourceFile(other.m_sourceFile), m_sourceLine(other.m_sourceLine)
{ }

TraceLogger& TraceLogger::operator=(const TraceLogger& other)
{
    if (this == &other)
        return *this;
    m_log = other.m_log;
    m_name = other.m_name;
    m_sourceFile = other.m_sourceFile;
    m_sourceLine = other.m_sourceLine;
    // The log's generation is never 0, so this forces the next IsEnabled to look up the level for
    // the new log and name.
    m_cachedLevel.store(0, std::memory_order_relaxed);
    return *this;
}

void TraceLogger::Trace(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_TRACE, format);
}

void TraceLogger::Debug(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_DEBUG, format);
}

void TraceLogger::Info(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_INFO, format);
}

void TraceLogger::Warn(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_WARN, format);
}

void TraceLogger::Error(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_ERROR, format);
}

void TraceLogger::Critical(const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(LEVEL_CRITICAL, format);
}

void TraceLogger::Log(TraceLevel level, const char* format, ...)
{
    ZB_FORWARD_TO_LOGV(level, format);
}

void TraceLogger::LogV(TraceLevel level, const char* format, va_list args)
{
    if (!m_log || !format)
        return;
    // Read before the level test so that a disabled call still consumes the position and it never
    // attaches to a later line.
    const bool positioned = HasPendingPosition();
    if (IsEnabled(level)) {
        if (positioned)
            m_log->Write(level, m_sourceLine, m_sourceFile.CStr(), NameOrNull(), format, args);
        else
            m_log->Write(level, NameOrNull(), format, args);
    }
    if (positioned)
        ClearPendingPosition();
}

void TraceLogger::LogAt(TraceLevel level, int line, const char* file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogAtV(level, line, file, format, args);
    va_end(args);
}

void TraceLogger::LogAtV(TraceLevel level, int line, const char* file, const char* format, va_list args)
{
    // A position pending from SetSourcePosition is neither used nor cleared here; it stays for the
    // next LogV.
    if (!m_log || !format || !IsEnabled(level))
        return;
    m_log->Write(level, line, file, NameOrNull(), format, args);
}

TraceLogger& TraceLogger::SetSourcePosition(int line, const char* file)
{
    // A null file becomes empty text, which on its own does not count as a pending position.
    m_sourceFile.Assign(file ? file : "");
    m_sourceLine = line;
    return *this;
}

void TraceLogger::SetLevel(TraceLevel level)
{
    // The log's level change moves its generation, so every logger of that log refreshes its cache
    // on its next test.
    if (m_log)
        m_log->SetLevel(level, NameOrNull());
}

TraceLevel TraceLogger::GetLevel() const
{
    // A logger without a log reports LEVEL_NONE.
    return m_log ? m_log->GetLevel(NameOrNull()) : LEVEL_NONE;
}

// The log tests the level again under its lock; this test only spares a
// disabled call that lock and the name lookup while no level has changed.
bool TraceLogger::IsEnabled(TraceLevel level) const
{
    // The cache packs the generation in the high 32 bits and the effective level in the low 32
    // bits; generation 7 with level value 2 is stored as 0x0000000700000002.
    const uint32_t generation = m_log->LevelGeneration();
    uint64_t cached = m_cachedLevel.load(std::memory_order_relaxed);
    if (static_cast<uint32_t>(cached >> 32) != generation) {
        const auto effective = static_cast<uint32_t>(m_log->EffectiveLevel(NameOrNull()));
        cached = (static_cast<uint64_t>(generation) << 32) | effective;
        m_cachedLevel.store(cached, std::memory_order_relaxed);
    }
    const auto effective = static_cast<TraceLevel>(static_cast<uint32_t>(cached));
    // An effective LEVEL_NONE rejects every level; otherwise the call's level must reach the
    // effective one.
    return level >= effective && effective != LEVEL_NONE;
}

// A position counts when it has a line or a file text of two characters or more.
bool TraceLogger::HasPendingPosition() const
{
    // A file text of one character with line -1 is therefore not a position.
    return m_sourceLine >= 0 || m_sourceFile.Length() >= 2;
}

void TraceLogger::ClearPendingPosition()
{
    m_sourceLine = -1;
    m_sourceFile.Clear();
}
#undef ZB_FORWARD_TO_LOGV
