#pragma once
// A type information held in memory: the interface's identifier and its
// members' names by dispatch id. Reference counted like every COM object.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <atomic>
#include <map>

namespace zb {

class TypeInfo final : public ITypeInfo {
public:
    // A new object with one reference, held by the answer.
    static ComPtr<ITypeInfo> Create(const IID& iid, std::map<int32_t, std::string> members);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override;

    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetMemberName(int32_t memberId, std::string* name) override;

private:
    TypeInfo(const IID& iid, std::map<int32_t, std::string> members);
    ~TypeInfo() override = default;

    std::atomic<uint32_t> m_references{1};
    IID m_iid;
    std::map<int32_t, std::string> m_members;
};

}  // namespace zb
