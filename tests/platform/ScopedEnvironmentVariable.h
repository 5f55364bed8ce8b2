/*
 * Records the variable's current value, or its absence, before applying the new one. The
 * destructor applies that record again, unsetting a variable that did not exist before. Copying is
 * deleted so only one object restores. It relies on POSIX setenv and unsetenv.
 */
#pragma once
// Sets (or unsets) an environment variable for one test and restores it.
#include <cstdlib>
#include <optional>
#include <string>

namespace zb::test {

class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value) : m_name(std::move(name))
    {
        if (const char* old = std::getenv(m_name.c_str()))
            m_previous = old;
        Apply(value);
    }
    ~ScopedEnvironmentVariable() { Apply(m_previous); }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void Apply(const std::optional<std::string>& value) const
    {
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_previous;
};

}  // namespace zb::test
