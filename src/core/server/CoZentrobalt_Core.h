#pragma once
// The core object behind IZentrobalt_Core: the client's inputs, the sizing
// runs over the loaded device database and their results by index.
//
// It is reference counted; its final Release deletes it and ends the server's
// message loop, so the server ends with the first object that is released.
//
// The interface is dual: the object answers IDispatch too, with the type
// information of IZentrobalt_Core, kept while the core's type library is
// registered (without it, GetTypeInfo answers TYPE_E_LIBNOTREGISTERED).
#include "common/logging/TraceLogger.h"
#include "core/contract/IZentrobalt_Core.h"
#include "core/records/ApplicationData.h"
#include "core/records/DeviceResult.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CoZentrobalt_Core final : public IZentrobalt_Core, public IDispatch {
public:
    CoZentrobalt_Core();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** info) override;

    HRESULT SetInputVariable(const std::string& szVar, Variant& var) override;
    HRESULT GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var) override;
    HRESULT UpdateDatabase(Variant& var) override;
    HRESULT CalculateRaw(Variant& var) override;
    HRESULT ConvertToCustom(Variant& var) override;
    HRESULT RoundResults(Variant& var) override;
    HRESULT GetActiveCalculationsCount(Variant& var) override;
    HRESULT ClearResults(Variant& var) override;
    HRESULT GetDatabaseStatus(Variant& var) override;
    HRESULT TransformResults(int32_t idx, Variant& var) override;

    // "ZBT-Core(exe) 1.2.3.4; " with the program's file version.
    static std::string VersionText();

private:
    ~CoZentrobalt_Core() override;

    std::atomic<uint32_t> m_refCount{1};
    zb::ComPtr<ITypeInfo> m_typeInfo;  // null when the type library is not registered
    ApplicationData m_applicationData;
    std::vector<DeviceResult> m_results;  // in the order they were made
    TraceLogger m_logger;
};
