/*
 * A single process-wide log that filters lines by level, builds each line in fixed buffers and
 * appends it to one file shared with other processes. Every public method takes m_mutex and
 * delegates to a Locked twin, and every Locked method expects the caller to hold it. A write first
 * passes PassesLevelLocked, then fills m_message and expands m_lineFormat into m_line through
 * ComposeLine and ExpandVariable. AppendLine then writes that line under the inter-process lock
 * m_lock, truncating the file first when its size limit is reached. Levels come from Open,
 * SetLevel, CreateLogger or the [Settings] and [LogLevels] sections of a profile, and each change
 * bumps m_levelGeneration.
 */
#include "common/logging/TraceLog.h"

#include "common/logging/LogFileSize.h"
#include "common/logging/TraceLogHolder.h"
#include "common/logging/TraceLogPaths.h"
#include "common/logging/TraceLogger.h"
#include "platform/profile/PrivateProfile.h"

#include <BuildVersion.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <locale.h>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Used until a LogFormat value or SetLineFormat replaces it; an empty format set through
// SetLineFormat makes every line a bare newline.
constexpr const char* kDefaultLineFormat = "$DATE\t$TIME\t[$LEVEL]\t$MESSAGE";
// Longest wait for the inter-process lock on each line; when it runs out the line is dropped, not
// queued.
constexpr std::chrono::milliseconds kLockWait{150};
// The configuration is read as if through fixed buffers of this many characters.
constexpr size_t kConfigTextBufferSize = 32767;

struct LevelEntry {
    TraceLevel level;
    const char* name;
};
// Shared by LevelName and LevelFromName. Matching is exact and case-sensitive, so "INFO" in a
// profile maps to LEVEL_NONE.
constexpr std::array<LevelEntry, 8> kLevelNames{{
    {LEVEL_TRACE, "trace"},
    {LEVEL_DEBUG, "debug"},
    {LEVEL_INFO, "info"},
    {LEVEL_WARN, "warn"},
    {LEVEL_ERROR, "error"},
    {LEVEL_CRITICAL, "critical"},
    {LEVEL_PARENT, "parent"},
    {LEVEL_NONE, "none"},
}};

// Null and empty are treated alike, so such a logger name addresses the global level.
bool HasText(const char* text)
{
    return text && *text;
}

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

// strftime returns 0 when the result does not fit in 64 characters, so the result is then empty
// rather than partial.
std::string FormatLocalTime(const char* format)
{
    const std::tm local = LocalTimeNow();
    std::array<char, 64> text{};
    const size_t length = std::strftime(text.data(), text.size(), format, &local);
    return std::string(text.data(), length);
}

// Date and time as the user's locale writes them, without touching the
// process-wide locale.
std::string UserLocaleDateTime()
{
    const std::tm local = LocalTimeNow();
    std::array<char, 128> text{};
    size_t length = 0;
    // A locale named "" is built from the environment; if that fails, the process locale formats
    // the text instead.
    if (locale_t userLocale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
        length = ::strftime_l(text.data(), text.size(), "%x %X", &local, userLocale);
        ::freelocale(userLocale);
    } else {
        length = std::strftime(text.data(), text.size(), "%x %X", &local);
    }
    return std::string(text.data(), length);
}

// The $TIME milliseconds come from this monotonic clock, not from the wall clock that supplies the
// seconds before them.
unsigned MonotonicMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Longer values are cut to 32766 characters, as a 32767-byte buffer with its NUL would hold.
std::string ReadConfigText(const zb::PrivateProfile& config, const char* key, std::string_view defaultValue)
{
    std::string value = config.GetString("Settings", key, defaultValue);
    if (value.size() >= kConfigTextBufferSize)
        value.resize(kConfigTextBufferSize - 1);
    return value;
}

// Lines of the [LogLevels] section as far as they fit into one section buffer
// (each line and the closing NUL need room).
std::vector<std::string> ReadLevelLines(const zb::PrivateProfile& config)
{
    std::vector<std::string> lines = config.GetSection("LogLevels");
    // Starts at 1 for the closing NUL. Lines "a=info" and "b=warn" bring it to 8 and then 15; the
    // first line that pushes it past 32767 is dropped along with every line after it.
    size_t used = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        used += lines[i].size() + 1;
        if (used > kConfigTextBufferSize) {
            lines.resize(i);
            break;
        }
    }
    return lines;
}

// Sends the line and its newline in one writev, so that when the kernel takes both at once they
// land as a single append.
bool WriteWhole(int file, std::string_view line)
{
    std::array<iovec, 2> parts{{
        {const_cast<char*>(line.data()), line.size()},
        {const_cast<char*>("\n"), 1},
    }};
    size_t first = 0;
    while (first < parts.size()) {
        const ssize_t written = ::writev(file, parts.data() + first, static_cast<int>(parts.size() - first));
        // An interrupted call has written nothing, so it is simply repeated.
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, which keeps the loop from spinning.
        if (written <= 0)
            return false;
        // Skips the parts that were fully written and moves past the written bytes of the part
        // that was cut. For a 10-byte line with 7 bytes written, part 0 keeps 3 bytes; with 11
        // bytes written, both parts are consumed and the loop ends.
        auto left = static_cast<size_t>(written);
        while (first < parts.size() && left >= parts[first].iov_len)
            left -= parts[first++].iov_len;
        if (first < parts.size()) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    return true;
}

}  // namespace

TraceLog* TraceLog::Instance()
{
    // Never freed: handles kept by static objects may still log while the
    // process ends. The holder closes the log at exit.
    static TraceLog* const instance = new TraceLog();
    // Function-local statics are initialised once, even when several threads make the first call
    // together.
    static const TraceLogHolder holder(instance);
    return instance;
}

TraceLog::TraceLog(std::string executablePath)
    : m_executablePath(std::move(executablePath)), m_lineFormat(kDefaultLineFormat)
{
    try {
        const std::filesystem::path lockPath = zb::TraceLockPath(m_executablePath);
        std::error_code ignored;
        std::filesystem::create_directories(lockPath.parent_path(), ignored);
        // If this throws, m_lock stays empty, and AppendLine tests for that before each write.
        m_lock.emplace(lockPath);
    } catch (const std::system_error&) {
        // Without the lock every line is dropped.
    }
}

TraceLog::~TraceLog()
{
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

// The order matters. The old file is closed with its END banner, the arguments set the defaults,
// and a profile found beside the executable may then override them. Only after that is the file
// name chosen, because DefaultFileName reads m_fileNameWithDate and m_subfolder.
bool TraceLog::Open(const char* fileName, int32_t fileNameWithDate, int32_t appendToLogFile, int32_t flushBuffers,
                    const char* subfolder, uint32_t maxLogFileSize, TraceLevel level)
{
    std::lock_guard lock(m_mutex);
    CloseLocked();

    m_fileNameWithDate = fileNameWithDate != 0;
    m_appendToLogFile = appendToLogFile != 0;
    m_flushBuffers = flushBuffers != 0;
    m_subfolder = HasText(subfolder) ? subfolder : "";
    SetMaxLogFileSizeLocked(maxLogFileSize);
    m_globalLevel = level;
    LevelsChangedLocked();

    LoadConfigLocked(zb::TraceConfigPath(m_executablePath), level);

    m_fileName = HasText(fileName) ? std::string(fileName) : DefaultFileName();

    // O_APPEND is always set, so each write goes to the current end even after another process has
    // written or the file has been truncated; O_TRUNC empties an old file only when not appending.
    const int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | (m_appendToLogFile ? 0 : O_TRUNC);
    do {
        m_file = ::open(m_fileName.c_str(), flags, 0666);
    } while (m_file < 0 && errno == EINTR);
    if (m_file < 0)
        return false;

    // The separator and both banners pass the same INFO check as any unnamed line, so a global
    // level above INFO suppresses them.
    if (m_appendToLogFile)
        WriteTextLocked(LEVEL_INFO, "\n--------------------------------------------------");
    WriteTextLocked(LEVEL_INFO, Banner("START").c_str());
    return true;
}

bool TraceLog::Open(const char* fileName, TraceLevel level)
{
    // Zero and null give a plain session: no date in the name, the file truncated, no fsync, no
    // subfolder and no size limit, unless a profile sets them.
    return Open(fileName, 0, 0, 0, nullptr, 0, level);
}

void TraceLog::Close()
{
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

void TraceLog::CloseLocked()
{
    if (!IsOpenLocked())
        return;
    // The END banner is written while the descriptor is still open.
    WriteTextLocked(LEVEL_INFO, Banner("END").c_str());
    ::close(m_file);
    m_file = -1;
}

bool TraceLog::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return IsOpenLocked();
}

bool TraceLog::Attach(TraceLog* other)
{
    if (!other || other == this)
        return false;
    // scoped_lock takes both mutexes without a lock-order deadlock, even when another thread
    // attaches the two logs the other way round.
    std::scoped_lock lock(m_mutex, other->m_mutex);
    // The settings are copied before the descriptor is duplicated, so they stay copied even when
    // false is returned. m_fileName is not copied.
    m_flushBuffers = other->m_flushBuffers;
    m_fileNameWithDate = other->m_fileNameWithDate;
    m_subfolder = other->m_subfolder;
    m_lineFormat = other->m_lineFormat;
    m_sizeLimited = other->m_sizeLimited;
    m_maxLogFileSize = other->m_maxLogFileSize;
    m_globalLevel = other->m_globalLevel;
    m_appendToLogFile = other->m_appendToLogFile;
    m_levels = other->m_levels;
    LevelsChangedLocked();

    // Both logs live in this process, so sharing the file is a dup().
    const int file = other->m_file >= 0 ? ::fcntl(other->m_file, F_DUPFD_CLOEXEC, 0) : -1;
    if (file < 0)
        return false;
    if (IsOpenLocked())
        ::close(m_file);  // replaced, not ended: no END banner
    m_file = file;
    WriteTextLocked(LEVEL_INFO, Banner("START").c_str());
    return true;
}

bool TraceLog::LoadConfig(const char* configPath, TraceLevel level)
{
    std::lock_guard lock(m_mutex);
    return LoadConfigLocked(configPath ? std::string(configPath) : zb::TraceConfigPath(m_executablePath), level);
}

bool TraceLog::LoadConfigLocked(const std::string& configPath, TraceLevel level)
{
    std::error_code ignored;
    // When the file is missing nothing changes, and the values from the arguments remain.
    if (!std::filesystem::exists(configPath, ignored))
        return false;
    ApplyConfigLocked(zb::PrivateProfile::Load(configPath), level);
    return true;
}

void TraceLog::ApplyConfig(const zb::PrivateProfile& config, TraceLevel level)
{
    std::lock_guard lock(m_mutex);
    ApplyConfigLocked(config, level);
}

void TraceLog::ApplyConfigLocked(const zb::PrivateProfile& config, TraceLevel level)
{
    // A global level of parent would resolve to itself (9999999) and pass almost nothing, so it is
    // read as "none". An unlisted level number also becomes "none" through LevelName.
    const char* defaultLevelName = level == LEVEL_PARENT ? "none" : LevelName(level);
    m_globalLevel = LevelFromName(ReadConfigText(config, "LogLevel", defaultLevelName).c_str());
    if (const std::string format = ReadConfigText(config, "LogFormat", ""); !format.empty())
        m_lineFormat = format;
    // A missing key reads as 0, so loading a profile turns these options off and removes the size
    // limit, whatever earlier setter calls chose.
    m_flushBuffers = config.GetInt("Settings", "FlushBuffers", 0) != 0;
    m_fileNameWithDate = config.GetInt("Settings", "FileNameWithDate", 0) != 0;
    SetMaxLogFileSizeLocked(zb::ParseLogFileSize(ReadConfigText(config, "MaxLogFileSize", "")));
    m_appendToLogFile = config.GetInt("Settings", "AppendToLogFile", 0) != 0;

    // Levels given to CreateLogger are dropped too; a logger absent from the profile then resolves
    // to LEVEL_NONE.
    m_levels.clear();
    for (const std::string& line : ReadLevelLines(config)) {
        // Only the first '=' splits a line, and nothing is trimmed: "Net=debug" sets "Net" to
        // LEVEL_DEBUG, while "Net = debug" sets "Net " to LEVEL_NONE.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        m_levels[line.substr(0, equals)] = LevelFromName(line.c_str() + equals + 1);
    }
    LevelsChangedLocked();
}

void TraceLog::SetLevel(TraceLevel level, const char* loggerName)
{
    std::lock_guard lock(m_mutex);
    if (HasText(loggerName))
        m_levels[loggerName] = level;
    else
        m_globalLevel = level;
    LevelsChangedLocked();
}

TraceLevel TraceLog::GetLevel(const char* loggerName) const
{
    std::lock_guard lock(m_mutex);
    return GetLevelLocked(loggerName);
}

TraceLevel TraceLog::GetLevelLocked(const char* loggerName) const
{
    if (!HasText(loggerName))
        return m_globalLevel;
    const auto entry = m_levels.find(std::string_view(loggerName));
    // A name that was never registered writes nothing, rather than falling back to the global
    // level.
    return entry == m_levels.end() ? LEVEL_NONE : entry->second;
}

void TraceLog::CreateLogger(TraceLogger& logger, const char* loggerName, TraceLevel defaultLevel)
{
    logger = CreateLogger(loggerName, defaultLevel);
}

TraceLogger TraceLog::CreateLogger(const char* loggerName, TraceLevel defaultLevel)
{
    if (HasText(loggerName)) {
        std::lock_guard lock(m_mutex);
        // try_emplace keeps a level that already exists, so a profile entry wins over
        // defaultLevel, and the generation moves only when a name is new.
        if (m_levels.try_emplace(loggerName, defaultLevel).second)
            LevelsChangedLocked();
    }
    return TraceLogger(this, loggerName);
}

void TraceLog::Write(TraceLevel level, const char* loggerName, const char* format, va_list args)
{
    Write(level, -1, nullptr, loggerName, format, args);
}

void TraceLog::Write(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName,
                     const char* format, va_list args)
{
    if (!format)
        return;
    std::lock_guard lock(m_mutex);
    // The level check comes before formatting, so filtered lines cost no vsnprintf and leave args
    // unread.
    if (!PassesLevelLocked(level, loggerName))
        return;
    if (!m_message.AssignFormatted(format, args))
        ReportFormatFaultLocked(format);
    EmitLocked(level, sourceLine, sourceFile, loggerName);
}

// Two critical lines say what went wrong; the failed line then carries its
// format as it is, so the call is still traceable.
void TraceLog::ReportFormatFaultLocked(const char* format)
{
    // These lines are checked against the global level, not against the caller's logger.
    if (PassesLevelLocked(LEVEL_CRITICAL, nullptr)) {
        m_message.Assign("error in printf parameters");
        EmitLocked(LEVEL_CRITICAL, 0, nullptr, nullptr);
        m_message.Assign(format);
        EmitLocked(LEVEL_CRITICAL, 0, nullptr, nullptr);
    }
    // Set after the two emits because they reuse m_message.
    m_message.Assign(format);
}

void TraceLog::Write(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName, const char* text)
{
    if (!text)
        return;
    std::lock_guard lock(m_mutex);
    if (!PassesLevelLocked(level, loggerName))
        return;
    m_message.Assign(text);
    EmitLocked(level, sourceLine, sourceFile, loggerName);
}

// Banners and the separator: unnamed, without position, taken literally.
void TraceLog::WriteTextLocked(TraceLevel level, const char* text)
{
    if (!PassesLevelLocked(level, nullptr))
        return;
    m_message.Assign(text);
    EmitLocked(level, -1, nullptr, nullptr);
}

TraceLevel TraceLog::EffectiveLevel(const char* loggerName) const
{
    std::lock_guard lock(m_mutex);
    return EffectiveLevelLocked(loggerName);
}

TraceLevel TraceLog::EffectiveLevelLocked(const char* loggerName) const
{
    const TraceLevel level = GetLevelLocked(loggerName);
    return level == LEVEL_PARENT ? m_globalLevel : level;
}

bool TraceLog::PassesLevelLocked(TraceLevel level, const char* loggerName) const
{
    const TraceLevel effective = EffectiveLevelLocked(loggerName);
    // With an effective INFO (20), DEBUG (10) is dropped and WARN (30) is written. LEVEL_NONE
    // (9999998) needs the extra test, because a line at level 9999999 would otherwise pass it.
    return level >= effective && effective != LEVEL_NONE;
}

void TraceLog::LevelsChangedLocked()
{
    uint32_t next = m_levelGeneration.load(std::memory_order_relaxed) + 1;
    if (next == 0)
        next = 1;  // 0 marks a logger that has not asked yet
    // The release store makes the level changes made before it visible to any thread that reads
    // the counter with acquire ordering.
    m_levelGeneration.store(next, std::memory_order_release);
}

void TraceLog::EmitLocked(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName)
{
    ComposeLine(level, sourceLine, sourceFile, loggerName);
    AppendLine();
}

// A '$' starts a variable, a run of upper-case letters names it; the first
// other character ends it and is copied as it is, even another '$'.
void TraceLog::ComposeLine(TraceLevel level, int sourceLine, const char* sourceFile, const char* loggerName)
{
    m_line.Clear();
    const std::string_view format = m_lineFormat;
    size_t i = 0;
    // "$$LEVEL" expands an empty name to nothing, copies the second '$' as text, then copies
    // "LEVEL" literally. "$Level" gives "Level", since the 'L' ends the empty name.
    while (i < format.size()) {
        if (format[i] != '$') {
            m_line.Append(format[i++]);
            continue;
        }
        const size_t nameStart = ++i;
        while (i < format.size() && format[i] >= 'A' && format[i] <= 'Z')
            ++i;
        ExpandVariable(format.substr(nameStart, i - nameStart), level, sourceLine, sourceFile, loggerName);
        if (i < format.size())
            m_line.Append(format[i++]);
    }
}

void TraceLog::ExpandVariable(std::string_view name, TraceLevel level, int sourceLine, const char* sourceFile,
                              const char* loggerName)
{
    // Unknown names are copied without their '$', so "$FOO" becomes "FOO".
    if (name == "MESSAGE") {
        m_line.Append(m_message.View());
    } else if (name == "LEVEL") {
        // Negative levels leave the field empty; other unlisted levels show as "none".
        if (level >= 0)
            m_line.Append(LevelName(level));
    } else if (name == "LINE") {
        if (sourceLine >= 0)
            m_line.Append(std::to_string(sourceLine));
    } else if (name == "FILE") {
        if (sourceFile)
            m_line.Append(sourceFile);
    } else if (name == "DATE") {
        m_line.Append(FormatLocalTime("%Y-%m-%d"));
    } else if (name == "TIME") {
        std::array<char, 8> milliseconds{};
        std::snprintf(milliseconds.data(), milliseconds.size(), "%03u", MonotonicMilliseconds() % 1000);
        m_line.Append(FormatLocalTime("%H:%M:%S:"));
        m_line.Append(milliseconds.data());
    } else if (name == "PROCESS") {
        m_line.Append(std::to_string(::getpid()));
    } else if (name == "THREAD") {
        std::array<char, 16> thread{};
        // The thread id is printed in hexadecimal with at least four digits.
        std::snprintf(thread.data(), thread.size(), "0x%04X", static_cast<unsigned>(::gettid()));
        m_line.Append(thread.data());
    } else if (name == "LOGGER") {
        if (loggerName)
            m_line.Append(loggerName);
    } else {
        m_line.Append(name);
    }
}

void TraceLog::AppendLine()
{
    // The file lock serialises appends across processes; m_mutex serialises them only inside this
    // process.
    if (!IsOpenLocked() || !m_lock)
        return;
    if (!m_lock->TryLockFor(kLockWait))
        return;
    struct stat status { };
    // The size is checked before writing, so a file can exceed the limit by one line. At a limit
    // of 524288, a file of exactly 524288 bytes is emptied and the line then starts a fresh file;
    // no older copy is kept.
    if (m_sizeLimited && ::fstat(m_file, &status) == 0 && static_cast<uint64_t>(status.st_size) >= m_maxLogFileSize)
        (void)::ftruncate(m_file, 0);
    // The file is opened for appending, so the line lands at the end.
    if (WriteWhole(m_file, m_line.View()) && m_flushBuffers)
        ::fsync(m_file);
    m_lock->Unlock();
}

void TraceLog::SetFlushBuffers(int32_t flush)
{
    std::lock_guard lock(m_mutex);
    m_flushBuffers = flush != 0;
}

void TraceLog::SetFileNameWithDate(int32_t withDate)
{
    std::lock_guard lock(m_mutex);
    m_fileNameWithDate = withDate != 0;
}

void TraceLog::SetAppendToLogFile(int32_t append)
{
    std::lock_guard lock(m_mutex);
    m_appendToLogFile = append != 0;
}

void TraceLog::SetSubfolder(const char* subfolder)
{
    std::lock_guard lock(m_mutex);
    m_subfolder = HasText(subfolder) ? subfolder : "";
}

void TraceLog::SetLineFormat(const char* lineFormat)
{
    std::lock_guard lock(m_mutex);
    m_lineFormat = HasText(lineFormat) ? lineFormat : "";
}

void TraceLog::SetFileName(const char* fileName)
{
    std::lock_guard lock(m_mutex);
    m_fileName = HasText(fileName) ? fileName : "";
}

void TraceLog::SetMaxLogFileSize(uint32_t maxSize)
{
    std::lock_guard lock(m_mutex);
    SetMaxLogFileSizeLocked(maxSize);
}

void TraceLog::SetMaxLogFileSizeLocked(uint32_t maxSize)
{
    m_maxLogFileSize = maxSize;
    m_sizeLimited = maxSize != 0;
}

bool TraceLog::GetFileHandle(int& handle) const
{
    std::lock_guard lock(m_mutex);
    // A closed log hands out -1 and still returns true.
    handle = m_file;
    return true;
}

void TraceLog::ReleaseName(const char* /*loggerName*/)
{ }

const char* TraceLog::LevelName(TraceLevel level)
{
    for (const LevelEntry& entry : kLevelNames) {
        if (entry.level == level)
            return entry.name;
    }
    // Unlisted numbers such as 15 are named "none", which LevelFromName reads back as LEVEL_NONE.
    return "none";
}

TraceLevel TraceLog::LevelFromName(const char* name)
{
    if (!name)
        return LEVEL_NONE;
    for (const LevelEntry& entry : kLevelNames) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.level;
    }
    return LEVEL_NONE;
}

std::string TraceLog::DefaultFileName() const
{
    // The state folder is made when missing; a subfolder in it must exist.
    std::error_code ignored;
    std::filesystem::create_directories(zb::StateDirectory(), ignored);
    std::string name = zb::TraceLogFileStem(m_executablePath, m_subfolder);
    // With the option on, a space and the local time join the stem before ".log", so each Open can
    // start a new file.
    if (m_fileNameWithDate)
        name += FormatLocalTime(" %Y-%m-%d %H-%M-%S");
    return name + ".log";
}

std::string TraceLog::Banner(std::string_view kind) const
{
    // Every deliverable carries the build's version (its ELF note says the same).
    return "TraceLog " + std::string(kind) + " PID=" + std::to_string(::getpid()) + " '" + m_executablePath +
        "' " ZB_VERSION_TEXT " TIME " + UserLocaleDateTime();
}
