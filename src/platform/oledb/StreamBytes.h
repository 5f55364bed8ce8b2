#pragma once
// What the in-memory BLOB streams share: the interfaces they answer to and
// reading their bytes from a position on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/oledb/SequentialStream.h"

namespace zb {

// IUnknown and ISequentialStream give the stream itself (with a reference
// added); others E_NOINTERFACE.
HRESULT QueryStreamInterface(ISequentialStream* stream, const IID& iid, void** object);

// Copies up to `count` bytes from `position` on into the buffer and moves the
// position past them; answers how many were copied (0 at or past the end).
uint32_t CopyStreamBytes(const std::vector<uint8_t>& bytes, size_t& position, void* buffer, uint32_t count);

}  // namespace zb
