/*
 * Holds the program's global core pointer and makes new core objects. CreateCoreObject registers
 * the proxy, activates the core in a local server and has it update its database before handing it
 * out. IsCoreGone sorts out the HRESULTs after which the object is given up.
 */
#include "app/sizing/CoreInterface.h"

#include "app/sizing/CoreCallLog.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "platform/com/ComRuntime.h"

zb::ComPtr<IZentrobalt_Core> g_IZbt;

HRESULT CreateCoreObject(zb::ComPtr<IZentrobalt_Core>& core, TraceLogger& logger)
{
    // Reset first, so that every failure below leaves the caller's pointer null.
    core = nullptr;
    zb::RegisterCoreProxy();
    zb::ComPtr<IZentrobalt_Core> created;
    HRESULT hr = CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core,
                                  created.PutVoid());
    if (FAILED(hr)) {
        zb::LogFailedCoreCreation(logger, __FILE_NAME__, __LINE__, hr);
        return hr;
    }
    // A success that yields a null pointer still counts as a failure.
    if (!created)
        return E_POINTER;
    Variant unused;
    hr = created->UpdateDatabase(unused);
    if (FAILED(hr)) {
        zb::LogFailedCoreCall(logger, __FILE_NAME__, __LINE__, "UpdateDatabase", *created, hr);
        return hr;
    }
    // The new object is moved out only after UpdateDatabase succeeded; otherwise it is released on
    // return.
    core = std::move(created);
    return S_OK;
}

bool IsCoreGone(HRESULT hr)
{
    // A garbled reply ends the connection as well: the server is ended with it.
    return hr == RPC_E_DISCONNECTED || hr == RPC_E_SERVER_DIED || hr == RPC_E_TIMEOUT || hr == RPC_E_INVALID_DATAPACKET;
}
