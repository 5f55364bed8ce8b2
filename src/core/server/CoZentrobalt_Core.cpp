/*
 * COM object serving the core's interface in this server process. Inputs set on it fill its own
 * ApplicationData, CalculateRaw runs a sizing over the shared database into its own results, and
 * GetResultVariable reads them back. The database and the counters g_activeCalculations,
 * g_updatesRunning and g_dbLoaded are shared by all objects and changed under g_coreLock. An
 * update refuses to start while a run or another update is active, and a run refuses while an
 * update is active or no database is loaded.
 */
#include "core/server/CoZentrobalt_Core.h"

#include "common/logging/TraceLog.h"
#include "core/contract/CoreTypeInfo.h"
#include "core/server/CoreGlobals.h"
#include "core/server/CoreGraphs.h"
#include "core/server/DatabaseLoader.h"
#include "core/server/InputVariables.h"
#include "core/server/ResultVariables.h"
#include "core/server/SizingRun.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"

#include <BuildVersion.h>

namespace {

// Holds one count of g_activeCalculations for the length of a run.
class ActiveCalculation {
public:
    ActiveCalculation() = default;
    ActiveCalculation(const ActiveCalculation&) = delete;
    ActiveCalculation& operator=(const ActiveCalculation&) = delete;
    // Gives the count back on every way out of the run's scope, including an exception from
    // SizingRun, so a later UpdateDatabase is not refused for good.
    ~ActiveCalculation()
    {
        std::lock_guard lock(g_coreLock);
        --g_activeCalculations;
    }
};

// The type information of IZentrobalt_Core, when the core's type library
// (version 1.0) is registered; else null.
zb::ComPtr<ITypeInfo> LoadTypeInfo()
{
    // Only the presence of the registry key is tested; the description itself comes from
    // CoreTypeInfo.
    const std::string library = "TypeLib\\" + zb::GuidToString(LIBID_LibZentrobalt_Core) + "\\1.0";
    if (!zb::Registry::KeyExists(zb::RegistryHive::ClassesRoot, library))
        return nullptr;
    return zb::CoreTypeInfo();
}

}  // namespace

// Type information is fixed at creation, so registering the library later does not reach an object
// already made.
CoZentrobalt_Core::CoZentrobalt_Core()
    : m_typeInfo(LoadTypeInfo()), m_logger(TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT))
{
    ++g_objectCount;
}

CoZentrobalt_Core::~CoZentrobalt_Core()
{
    Variant unused;
    // Drops the results and puts the inputs back to their defaults before the object count goes
    // down.
    ClearResults(unused);
    --g_objectCount;
}

HRESULT CoZentrobalt_Core::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown and the core interface share one pointer and IDispatch uses the other base; both
    // count on the one reference count.
    if (iid == IID_IUnknown || iid == IID_IZentrobalt_Core) {
        *object = static_cast<IZentrobalt_Core*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t CoZentrobalt_Core::AddRef()
{
    return ++m_refCount;
}

uint32_t CoZentrobalt_Core::Release()
{
    const uint32_t count = --m_refCount;
    if (count != 0)
        return count;
    delete this;
    PostQuitMessage(0);  // the server ends with the first object released
    return 0;
}

HRESULT CoZentrobalt_Core::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CoZentrobalt_Core::GetTypeInfo(uint32_t index, uint32_t /*locale*/, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // The only type information is at index 0, matching the count of 1 above; the locale is
    // ignored.
    if (index != 0)
        return DISP_E_BADINDEX;
    // Without the registered library the count still says 1, but reading it fails with
    // TYPE_E_LIBNOTREGISTERED.
    if (!m_typeInfo)
        return TYPE_E_LIBNOTREGISTERED;
    *info = m_typeInfo.Get();
    (*info)->AddRef();
    return S_OK;
}

std::string CoZentrobalt_Core::VersionText()
{
    return "ZBT-Core(exe) " ZB_VERSION_TEXT "; ";
}

HRESULT CoZentrobalt_Core::SetInputVariable(const std::string& szVar, Variant& var)
{
    return zb::InputVariables(m_applicationData, g_dbData.pLanguages, m_logger).Set(szVar, var);
}

HRESULT CoZentrobalt_Core::GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var)
{
    // Version and DbVersion are answered before any result lookup, so they work with no run and
    // with any index.
    if (szVar == "Version") {
        var = Variant::Bstr(VersionText());
        return S_OK;
    }
    if (szVar == "DbVersion") {
        var = Variant::Bstr(g_deviceDatabase.m_version);
        return S_OK;
    }
    return zb::ResultVariables(m_applicationData, g_dbData, m_results, m_logger, &g_deviceDatabase)
        .Get(iIdx, szVar, var);
}

HRESULT CoZentrobalt_Core::UpdateDatabase(Variant& /*var*/)
{
    m_logger.Trace("%s[%d] UpdateDatabase", __FILE_NAME__, __LINE__);
    {
        std::lock_guard lock(g_coreLock);
        // Checked and claimed under one lock, so two updates, or an update and a run, cannot both
        // pass.
        if (g_activeCalculations >= 1 || g_updatesRunning >= 1)
            return E_ABORT;
        ++g_updatesRunning;
        // Cleared before loading, so a run started meanwhile sees no database and is refused in
        // CalculateRaw.
        g_dbLoaded = 0;
    }
    const HRESULT hr = zb::DatabaseLoader(g_deviceDatabase, g_dbData, m_logger).Load();
    // The cached graph texts are forgotten after every load attempt, whether it succeeded or not.
    zb::CoreGraphs::ForgetTexts();
    std::lock_guard lock(g_coreLock);
    --g_updatesRunning;
    // A failed load leaves the database marked as not loaded, so runs stay refused until a later
    // load succeeds.
    g_dbLoaded = SUCCEEDED(hr) ? 1 : 0;
    return hr;
}

HRESULT CoZentrobalt_Core::CalculateRaw(Variant& /*var*/)
{
    m_logger.Trace("%s[%d] CalculateRaw ********************************", __FILE_NAME__, __LINE__);
    {
        std::lock_guard lock(g_coreLock);
        if (g_updatesRunning >= 1 || g_dbLoaded == 0)
            return E_FAIL;
        ++g_activeCalculations;
    }
    {
        ActiveCalculation active;
        // The run's scope ends before the result count is read, so the active count is already
        // back down when the caller gets its answer.
        zb::SizingRun(m_applicationData, g_dbData, m_results, TraceLog::Instance(), m_logger).Run();
    }
    // The number of results is answered as the HRESULT; it is not negative, so it counts as
    // success: three results give 3, and none gives S_OK.
    return static_cast<HRESULT>(m_results.size());
}

HRESULT CoZentrobalt_Core::ConvertToCustom(Variant& /*var*/)
{
    // Not served by this core: E_FAIL, with var left untouched.
    return E_FAIL;
}

HRESULT CoZentrobalt_Core::RoundResults(Variant& /*var*/)
{
    return E_FAIL;
}

HRESULT CoZentrobalt_Core::GetActiveCalculationsCount(Variant& var)
{
    // The count covers the runs of every object in the server, not only this one.
    var = Variant::Int(g_activeCalculations);
    return S_OK;
}

HRESULT CoZentrobalt_Core::ClearResults(Variant& /*var*/)
{
    // The inputs go back to their defaults as well as the results being dropped, so the next run
    // starts from default inputs.
    m_applicationData.SetDefaults();
    m_results.clear();
    return S_OK;
}

HRESULT CoZentrobalt_Core::GetDatabaseStatus(Variant& var)
{
    // 1 after a successful load; 0 while a load runs or after one failed.
    var = Variant::Int(g_dbLoaded);
    return S_OK;
}

HRESULT CoZentrobalt_Core::TransformResults(int32_t /*idx*/, Variant& /*var*/)
{
    return E_FAIL;
}
