#include "platform/oledb/BlobReadStream.h"

#include <algorithm>
#include <cstring>

namespace zb {

ComPtr<ISequentialStream> BlobReadStream::Create(std::vector<uint8_t> bytes)
{
    ComPtr<ISequentialStream> stream;
    stream.Attach(new BlobReadStream(std::move(bytes)));
    return stream;
}

HRESULT BlobReadStream::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream) {
        *object = static_cast<ISequentialStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t BlobReadStream::AddRef()
{
    return ++m_references;
}

uint32_t BlobReadStream::Release()
{
    const uint32_t count = --m_references;
    if (count == 0)
        delete this;
    return count;
}

HRESULT BlobReadStream::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    const size_t available = m_bytes.size() - m_position;
    const auto copied = static_cast<uint32_t>(std::min<size_t>(count, available));
    if (copied > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, copied);
    m_position += copied;
    if (read)
        *read = copied;
    return copied < count ? S_FALSE : S_OK;
}

HRESULT BlobReadStream::Write(const void*, uint32_t, uint32_t* written)
{
    if (written)
        *written = 0;
    return STG_E_ACCESSDENIED;
}

}  // namespace zb
