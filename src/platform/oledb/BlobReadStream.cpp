/*
 * Implements the read-only BLOB stream with an atomic reference count; the object deletes itself
 * when Release brings the count to zero, and reading goes through CopyStreamBytes from the kept
 * position.
 */
#include "platform/oledb/BlobReadStream.h"

#include "platform/oledb/StreamBytes.h"

namespace zb {

ComPtr<ISequentialStream> BlobReadStream::Create(std::vector<uint8_t> bytes)
{
    ComPtr<ISequentialStream> stream;
    // The constructor already sets the count to one; that reference is handed to the returned
    // pointer.
    stream.Attach(new BlobReadStream(std::move(bytes)));
    return stream;
}

HRESULT BlobReadStream::QueryInterface(const IID& iid, void** object)
{
    return QueryStreamInterface(this, iid, object);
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
    // Zeroed first, so a null buffer also reports no bytes read.
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    const uint32_t copied = CopyStreamBytes(m_bytes, m_position, buffer, count);
    if (read)
        *read = copied;
    // A request for 0 bytes gives S_OK; a read at the end gives S_FALSE with 0 bytes.
    return copied < count ? S_FALSE : S_OK;
}

HRESULT BlobReadStream::Write(const void*, uint32_t, uint32_t* written)
{
    if (written)
        *written = 0;
    return STG_E_ACCESSDENIED;
}

}  // namespace zb
