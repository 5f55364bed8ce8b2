/*
 * Implements a reference-counted in-memory byte stream. Write and WriteFrom append through Grow,
 * which resizes the vector and empties the whole stream when it cannot. Read copies out from the
 * read position through a shared helper. Clear, which the destructor also runs, drops the bytes
 * and resets both positions but leaves the reference count alone.
 */
#include "common/recordset/CRecordSetBlobStream.h"

#include "platform/oledb/StreamBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

CRecordSetBlobStream::CRecordSetBlobStream(bool deleteOnRelease) : m_deleteOnRelease(deleteOnRelease)
{ }

CRecordSetBlobStream::~CRecordSetBlobStream()
{
    Clear();
}

HRESULT CRecordSetBlobStream::QueryInterface(const IID& iid, void** object)
{
    return zb::QueryStreamInterface(this, iid, object);
}

uint32_t CRecordSetBlobStream::AddRef()
{
    return static_cast<uint32_t>(++m_references);
}

// The guard stops an extra Release on a count of 0 from going negative and deleting the object a
// second time. Without delete-on-release the object stays alive at 0 until its owner destroys it.
uint32_t CRecordSetBlobStream::Release()
{
    if (m_references == 0)
        return 0;
    const int32_t count = --m_references;
    if (count == 0 && m_deleteOnRelease)
        delete this;
    return static_cast<uint32_t>(count);
}

// When 4 of 10 asked-for bytes are copied, Read reports 4 and answers S_FALSE; when none are
// copied it answers S_OK.
HRESULT CRecordSetBlobStream::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    if (count == 0)
        return S_OK;
    const uint32_t copied = zb::CopyStreamBytes(m_buffer, m_readPosition, buffer, count);
    if (read)
        *read = copied;
    if (copied == 0)
        return S_OK;
    return copied < count ? S_FALSE : S_OK;
}

// Grow extends the buffer by count bytes before the copy at the write position, so a write that
// does not fit leaves the stream empty rather than half written.
HRESULT CRecordSetBlobStream::Write(const void* data, uint32_t count, uint32_t* written)
{
    if (!data)
        return STG_E_INVALIDPOINTER;
    if (written)
        *written = 0;
    if (count == 0)
        return S_OK;
    if (!Grow(count))
        return E_OUTOFMEMORY;
    std::memcpy(m_buffer.data() + m_writePosition, data, count);
    m_writePosition += count;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT CRecordSetBlobStream::WriteFrom(ISequentialStream* source, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    if (!source)
        return STG_E_INVALIDPOINTER;
    if (!Grow(count))
        return E_OUTOFMEMORY;
    const HRESULT hr = source->Read(m_buffer.data() + m_writePosition, count, read);
    if (SUCCEEDED(hr))
        m_writePosition += count;
    return hr;
}

// Swapping with an empty vector frees the memory, which clearing the vector would keep as
// capacity.
void CRecordSetBlobStream::Clear()
{
    std::vector<uint8_t>().swap(m_buffer);
    m_readPosition = 0;
    m_writePosition = 0;
}

// Resizing zero-fills the new bytes until they are written, and any failure drops every byte of
// the stream, not only the new part.
bool CRecordSetBlobStream::Grow(uint32_t count)
{
    // The size is 32-bit: a sum past 4 GiB would wrap.
    if (count > std::numeric_limits<uint32_t>::max() - Size()) {
        Clear();
        return false;
    }
    try {
        m_buffer.resize(m_buffer.size() + count);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}
