#pragma once
// Every message box of the program goes through one replaceable service, so
// that a program with a display shows real boxes, the headless core writes
// them to stderr and tests answer them instead of blocking.
#include "platform/ui/MessageBoxFlags.h"

#include <string_view>

namespace zb {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // Shows the message and returns the answer (IDOK, IDYES, ...).
    virtual int Show(std::string_view text, std::string_view caption, unsigned flags) = 0;
};

// The service in use: the one last installed, else a ConsoleMessageBoxService
// on stderr.
MessageBoxService& CurrentMessageBoxService();

// Installs a service until the returned guard goes out of scope, which puts
// the previous one back. Guards must end in the reverse order of their making.
class [[nodiscard]] MessageBoxServiceOverride {
public:
    explicit MessageBoxServiceOverride(MessageBoxService& service);
    ~MessageBoxServiceOverride();

    MessageBoxServiceOverride(const MessageBoxServiceOverride&) = delete;
    MessageBoxServiceOverride& operator=(const MessageBoxServiceOverride&) = delete;

private:
    MessageBoxService* m_previous;
};

[[nodiscard]] MessageBoxServiceOverride SetMessageBoxService(MessageBoxService& service);

}  // namespace zb
