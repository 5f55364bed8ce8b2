/*
 * Keeps one factory per interface id in a mutex-guarded list, searched linearly.
 */
#pragma once
// A process-wide table of factories by interface id, safe to use from any thread.
#include <mutex>
#include <utility>
#include <vector>

#include "platform/com/Guid.h"

namespace zb {

template <class Factory> class InterfaceFactoryRegistry {
public:
    void Register(const IID& iid, Factory factory)
    {
        const std::lock_guard lock(m_mutex);
        for (auto& entry : m_entries) {
            // Registering an id again replaces its factory, so each id appears at most once.
            if (entry.first == iid) {
                entry.second = std::move(factory);
                return;
            }
        }
        m_entries.emplace_back(iid, std::move(factory));
    }

    Factory Find(const IID& iid) const
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (entry.first == iid)
                return entry.second;
        }
        return {};
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<IID, Factory>> m_entries;
};

}  // namespace zb
