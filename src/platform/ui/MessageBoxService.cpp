/*
 * Keeps the installed service in an atomic pointer that a guard swaps in and puts back; while none
 * is installed, a console service built on first use answers.
 */
#include "platform/ui/MessageBoxService.h"

#include "platform/ui/ConsoleMessageBoxService.h"

#include <atomic>

namespace zb {
namespace {

// The installed service; null means the console service.
std::atomic<MessageBoxService*> g_installedService{nullptr};

MessageBoxService& ConsoleService()
{
    // A function-local static, built on the first call that finds no installed service.
    static ConsoleMessageBoxService service;
    return service;
}

}  // namespace

MessageBoxService& CurrentMessageBoxService()
{
    MessageBoxService* installed = g_installedService.load();
    return installed ? *installed : ConsoleService();
}

// exchange hands back the previous service in the same step; the destructor stores it back.
MessageBoxServiceOverride::MessageBoxServiceOverride(MessageBoxService& service)
    : m_previous(g_installedService.exchange(&service))
{ }

MessageBoxServiceOverride::~MessageBoxServiceOverride()
{
    g_installedService.store(m_previous);
}

MessageBoxServiceOverride SetMessageBoxService(MessageBoxService& service)
{
    return MessageBoxServiceOverride(service);
}

}  // namespace zb
