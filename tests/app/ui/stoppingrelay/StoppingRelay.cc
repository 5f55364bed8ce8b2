// Stands in for a local server that stops answering at its client's first
// call: registered as "zb_stopping_relay PROGRAM", it starts PROGRAM as its
// own local server and passes the messages between the two on, until the
// client's first call arrives. Then it stops itself (SIGSTOP) before passing
// the call on, as a server that hangs would: the client, which watches this
// process, sees a server that does no work. Once the client has ended it,
// PROGRAM ends with its closed socket.
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/com/LocalServer.h"
#include "platform/com/LocalServerProcess.h"
#include "platform/com/RpcConnection.h"

namespace {

using Status = zb::RpcConnection::Status;
constexpr std::chrono::milliseconds kNoLimit{-1};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    const std::optional<int> descriptor = zb::FindEmbeddingDescriptor(arguments);
    zb::LocalServerProcess server;
    if (argc < 2 || !descriptor || !server.Start(argv[1]))
        return 2;
    zb::RpcConnection client{zb::UniqueFd(*descriptor)};
    zb::RpcConnection program(server.TakeSocket());
    for (;;) {
        zb::RpcMessage message;
        const Status status = client.Receive(message, kNoLimit, program.Descriptor());
        if (status == Status::Woken) {
            if (program.Receive(message, kNoLimit) != Status::Ok || client.Send(message) != Status::Ok)
                return 0;
            continue;
        }
        if (status != Status::Ok)
            return 0;
        if (message.kind == zb::RpcMessageKind::Call)
            ::raise(SIGSTOP);
        if (program.Send(message) != Status::Ok)
            return 0;
    }
}
