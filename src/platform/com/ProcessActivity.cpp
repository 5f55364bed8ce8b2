#include "platform/com/ProcessActivity.h"

#include <fstream>
#include <sstream>
#include <string>

namespace zb {

ProcessActivity::ProcessActivity(pid_t pid) : m_pid(pid)
{
    if (const std::optional<Sample> sample = Look())
        m_processorTicks = sample->processorTicks;
}

bool ProcessActivity::WorkedSinceLastLook()
{
    const std::optional<Sample> sample = Look();
    if (!sample)
        return false;
    const bool used = sample->processorTicks != m_processorTicks;
    m_processorTicks = sample->processorTicks;
    return used || sample->state == 'R' || sample->state == 'D';
}

std::optional<ProcessActivity::Sample> ProcessActivity::Look() const
{
    std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // The command name in parentheses may hold spaces and parentheses itself.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    Sample sample;
    fields >> sample.state;
    // After the state: ppid pgrp session tty_nr tpgid flags minflt cminflt
    // majflt cmajflt, then user and system time in clock ticks.
    std::string skipped;
    for (int field = 0; field < 10; ++field)
        fields >> skipped;
    uint64_t user = 0;
    uint64_t system = 0;
    if (!(fields >> user >> system))
        return std::nullopt;
    sample.processorTicks = user + system;
    return sample;
}

}  // namespace zb
