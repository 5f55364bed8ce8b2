#pragma once
// Registers the IZentrobalt_Core proxy (in a client, before creating the core
// as a local server) and stub (in the server, before registering its class).
namespace zb {

void RegisterCoreProxy();
void RegisterCoreStub();

}  // namespace zb
