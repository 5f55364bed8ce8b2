#pragma once
// Ends the process's log at the end of the process: its destruction, among the
// static destructors, writes the END banner and silences the log. The log
// itself is never freed, so a late static destructor that still logs through
// a kept handle writes nothing and touches no freed memory.
class TraceLog;

class TraceLogHolder {
public:
    explicit TraceLogHolder(TraceLog* log) noexcept : m_log(log) { }
    ~TraceLogHolder();

    TraceLogHolder(const TraceLogHolder&) = delete;
    TraceLogHolder& operator=(const TraceLogHolder&) = delete;

private:
    TraceLog* m_log;  // not owned
};
