#pragma once
// A small in-memory stream through which the record set hands BLOB values to
// a column: bytes are appended at the write position and read from the read
// position. Reference counted; with the delete-on-release flag it deletes
// itself when its count falls to 0, otherwise its owner destroys it.
#include <cstdint>
#include <vector>

#include "platform/oledb/SequentialStream.h"

class CRecordSetBlobStream : public ISequentialStream {
public:
    // Starts empty with one reference.
    explicit CRecordSetBlobStream(bool deleteOnRelease);
    ~CRecordSetBlobStream() override;

    CRecordSetBlobStream(const CRecordSetBlobStream&) = delete;
    CRecordSetBlobStream& operator=(const CRecordSetBlobStream&) = delete;

    // IUnknown and ISequentialStream give the object itself; others E_NOINTERFACE.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    // A count of 0 stays 0.
    uint32_t Release() override;

    // STG_E_INVALIDPOINTER without a buffer; S_FALSE when fewer bytes than
    // asked for were left.
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
    // STG_E_INVALIDPOINTER without data; E_OUTOFMEMORY (the stream emptied)
    // when the bytes do not fit.
    HRESULT Write(const void* data, uint32_t count, uint32_t* written) override;

    // Grows the stream by `count` bytes and lets `source` fill them at the
    // write position; answers the source's result.
    HRESULT WriteFrom(ISequentialStream* source, uint32_t count, uint32_t* read);

    // Drops the bytes and both positions; the reference count stays.
    virtual void Clear();

    uint32_t Size() const { return static_cast<uint32_t>(m_buffer.size()); }

private:
    // Grows the buffer by count bytes; false (and the stream emptied) when it cannot.
    bool Grow(uint32_t count);

    const bool m_deleteOnRelease;
    std::vector<uint8_t> m_buffer;
    size_t m_readPosition = 0;
    uint32_t m_writePosition = 0;
    int32_t m_references = 1;
};
