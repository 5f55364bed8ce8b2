// Stands in for a local server that stops answering at its client's first
// call: registered as "zb_stopping_relay [--at-creation] PROGRAM", it starts
// PROGRAM as its own local server and passes the messages between the two
// on, until the client's first call arrives (with --at-creation: its request
// for an object). Then it stops itself (SIGSTOP) before passing the message
// on, as a server that hangs would: the client, which watches this process,
// sees a server that does no work. Once the client has ended it, PROGRAM
// ends with its closed socket.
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
    const bool atCreation = argc > 1 && arguments[1] == "--at-creation";
    const zb::RpcMessageKind stopAt = atCreation ? zb::RpcMessageKind::CreateInstance : zb::RpcMessageKind::Call;
    const int programArgument = atCreation ? 2 : 1;
    zb::LocalServerProcess server;
    if (argc <= programArgument || !descriptor || !server.Start(argv[programArgument]))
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
        if (message.kind == stopAt)
            ::raise(SIGSTOP);
        if (program.Send(message) != Status::Ok)
            return 0;
    }
}
