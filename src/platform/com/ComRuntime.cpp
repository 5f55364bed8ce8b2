/*
 * Counts each thread's initialisations and creates objects by class id, trying the in-process
 * server before the local server when the context allows both.
 */
#include "platform/com/ComRuntime.h"

#include "platform/com/InprocActivation.h"
#include "platform/com/LocalServerActivation.h"

namespace {

thread_local int t_initializeCount = 0;

}  // namespace

HRESULT CoInitialize(void*)
{
    // The count before the increment decides, so only a thread's first call answers S_OK.
    return t_initializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (t_initializeCount > 0)
        --t_initializeCount;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    HRESULT hr = E_INVALIDARG;
    if (context & CLSCTX_INPROC_SERVER) {
        hr = zb::CreateInprocInstance(clsid, outer, iid, object);
        // Only an unregistered class falls through to the local server; any other answer, failure
        // included, is final.
        if (hr != REGDB_E_CLASSNOTREG)
            return hr;
    }
    if (context & CLSCTX_LOCAL_SERVER) {
        // A local server's object cannot be aggregated across processes.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        hr = zb::CreateLocalServerInstance(clsid, iid, object);
    }
    return hr;
}
