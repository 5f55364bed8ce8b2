/*
 * Implements ITypeInfo over an interface id and a map from dispatch id to member name. Create
 * attaches a new object whose count starts at one, so the returned pointer holds that reference.
 * Release deletes the object at zero, and GetMemberName looks a dispatch id up in the map.
 */
#include "platform/com/TypeInfo.h"

namespace zb {

ComPtr<ITypeInfo> TypeInfo::Create(const IID& iid, std::map<int32_t, std::string> members)
{
    ComPtr<ITypeInfo> info;
    info.Attach(new TypeInfo(iid, std::move(members)));
    return info;
}

TypeInfo::TypeInfo(const IID& iid, std::map<int32_t, std::string> members) : m_iid(iid), m_members(std::move(members))
{ }

HRESULT TypeInfo::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_ITypeInfo) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
}

uint32_t TypeInfo::Release()
{
    const uint32_t count = --m_references;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TypeInfo::GetGuid(GUID* guid)
{
    if (!guid)
        return E_POINTER;
    *guid = m_iid;
    return S_OK;
}

HRESULT TypeInfo::GetMemberName(int32_t memberId, std::string* name)
{
    if (!name)
        return E_POINTER;
    const auto member = m_members.find(memberId);
    // An id missing from the map answers TYPE_E_ELEMENTNOTFOUND and leaves name untouched.
    if (member == m_members.end())
        return TYPE_E_ELEMENTNOTFOUND;
    *name = member->second;
    return S_OK;
}

}  // namespace zb
