#pragma once
// Registers the IZentrobalt_Core stub, in the server before it registers its
// class.
namespace zb {

void RegisterCoreStub();

}  // namespace zb
