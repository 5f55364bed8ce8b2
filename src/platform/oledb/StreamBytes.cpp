/*
 * Gives the in-memory BLOB streams their QueryInterface answer and their reads: CopyStreamBytes
 * copies from a caller-held position and advances it.
 */
#include "platform/oledb/StreamBytes.h"

#include <algorithm>
#include <cstring>

namespace zb {

HRESULT QueryStreamInterface(ISequentialStream* stream, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream) {
        *object = stream;
        // The caller receives the reference added here and must release it.
        stream->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t CopyStreamBytes(const std::vector<uint8_t>& bytes, size_t& position, void* buffer, uint32_t count)
{
    // Clamping the position first keeps the subtraction from wrapping: with 10 bytes and position
    // 12, available is 0 and nothing is copied.
    const size_t available = bytes.size() - std::min(position, bytes.size());
    const auto copied = static_cast<uint32_t>(std::min<size_t>(count, available));
    if (copied > 0)
        std::memcpy(buffer, bytes.data() + position, copied);
    position += copied;
    return copied;
}

}  // namespace zb
