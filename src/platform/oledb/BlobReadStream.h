#pragma once
// The stream a rowset hands out for a BLOB column: the bytes of one fetched
// value, read once from the start. It cannot be written.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/oledb/SequentialStream.h"

namespace zb {

class BlobReadStream final : public ISequentialStream {
public:
    // A new stream over a copy of the bytes, with its one reference.
    static ComPtr<ISequentialStream> Create(std::vector<uint8_t> bytes);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // S_FALSE when fewer bytes than asked for were left.
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
    // Always STG_E_ACCESSDENIED.
    HRESULT Write(const void* data, uint32_t count, uint32_t* written) override;

private:
    explicit BlobReadStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    ~BlobReadStream() override = default;

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    std::atomic<uint32_t> m_references{1};
};

}  // namespace zb
