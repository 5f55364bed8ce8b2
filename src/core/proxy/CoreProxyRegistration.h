#pragma once
// Registers the IZentrobalt_Core proxy, in a client before it creates the core
// as a local server.
namespace zb {

void RegisterCoreProxy();

}  // namespace zb
