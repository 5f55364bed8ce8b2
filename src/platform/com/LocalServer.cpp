/*
 * Reads the client descriptor from a local server's command line and forwards the class object
 * calls, the message loop and the quit request to the LocalServerHost instance.
 */
#include "platform/com/LocalServer.h"

#include <limits>

#include "platform/com/ComRuntime.h"
#include "platform/com/LocalServerHost.h"
#include "platform/text/AsciiCase.h"

namespace zb {

namespace {

bool IsEmbeddingSwitch(const std::string& argument)
{
    constexpr std::string_view kName = "embedding";
    // Exactly "-embedding" or "/embedding" in any letter case; a longer or shorter argument is not
    // the switch.
    return argument.size() == kName.size() + 1 && (argument[0] == '-' || argument[0] == '/') &&
        EqualsIgnoreAsciiCase(std::string_view(argument).substr(1), kName);
}

std::optional<int> ParseDescriptor(const std::string& text)
{
    // At most nine digits keep the value below 10^9 and so inside int; "1234567890" is refused.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 2)
        return std::nullopt;  // standard input, output and error are not the client
    return value;
}

}  // namespace

int RunMessageLoop()
{
    return LocalServerHost::Instance().RunLoop();
}

std::optional<int> FindEmbeddingDescriptor(std::span<const std::string> arguments)
{
    // The last argument is never taken as the switch, because no descriptor could follow it; the
    // first switch found decides even if its descriptor is malformed.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (IsEmbeddingSwitch(arguments[i]))
            return ParseDescriptor(arguments[i + 1]);
    }
    return std::nullopt;
}

}  // namespace zb

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t, uint32_t, uint32_t* cookie)
{
    if (!classObject || !cookie)
        return E_INVALIDARG;
    return zb::LocalServerHost::Instance().RegisterClassObject(clsid, classObject, *cookie);
}

HRESULT CoRevokeClassObject(uint32_t cookie)
{
    return zb::LocalServerHost::Instance().RevokeClassObject(cookie);
}

void PostQuitMessage(int exitCode)
{
    zb::LocalServerHost::Instance().PostQuit(exitCode);
}
