/*
 * Implements a core object for tests: each interface call is first appended to `calls` (noting
 * whether a wait cursor was showing), then answered from the public fields the test has set.
 * Because Record runs before Dead in every method, the call numbered dieAtCall already counts
 * itself. With dieAtCall 0, the first call makes calls.size() 1, which is greater than 0, so it
 * answers dyingAnswer. The second call makes the size 2 and gets RPC_E_DISCONNECTED. Results come
 * from resultOverrides, or else from DefaultResult, which builds them from SampleResult.
 */
#include "RecordingCore.h"

#include "platform/com/Unknown.h"

#include <QCursor>
#include <QGuiApplication>

namespace zb::test {

Variant RecordingCore::DefaultResult(int32_t index, const std::string& name)
{
    // Each index gets its own sample. Index 1 gives scale 2.0 and the meter "ZB 25". Any name not
    // matched below yields an empty Variant.
    const double scale = 1.0 + index;
    const MeterResult sample = SampleResult("ZB " + std::to_string(15 + 10 * index), scale);
    if (name == "DeviceId")
        return Variant::Bstr(sample.m_meter);
    if (name == "DeviceDbId")
        return Variant::Int(100 + index);
    if (name == "MinValidFlow")
        return Variant::R8(sample.m_minValidFlow);
    if (name == "MaxValidFlow")
        return Variant::R8(sample.m_maxValidFlow);
    if (name == "ChokedFlowLimitValue")
        return Variant::R8(sample.m_chokedFlowLimit);
    if (name == "MaxVelocityLimitValue")
        return Variant::R8(sample.m_maxVelocityLimit);
    if (name == "ErrorGraphData")
        return Variant::Bstr(sample.m_errorGraph.ToString());
    if (name == "VelocityGraphData")
        return Variant::Bstr(sample.m_velocityGraph.ToString());
    if (name == "PressureDropGraphData")
        return Variant::Bstr(sample.m_pressureDropGraph.ToString());
    if (name == "ErrorTable")
        return Variant::Bytes(TableBytes(sample.m_errorTable));
    if (name == "VelocityTable")
        return Variant::Bytes(TableBytes(sample.m_velocityTable));
    if (name == "PressureDropTable")
        return Variant::Bytes(TableBytes(sample.m_pressureDropTable));
    return Variant();
}

HRESULT RecordingCore::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Only IUnknown and the core interface are served. Both hand out the same pointer, and the
    // reference is counted as COM requires.
    if (iid != IID_IUnknown && iid != IID_IZentrobalt_Core) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IZentrobalt_Core*>(this);
    AddRef();
    return S_OK;
}

uint32_t RecordingCore::Release()
{
    // The test owns the object; the count only tells it when the run let go.
    const uint32_t count = --m_references;
    // The object is never deleted here; reaching zero from the starting count of 1 only sets
    // `released`.
    if (count == 0)
        released = true;
    return count;
}

void RecordingCore::Record(Call call)
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor)
        ++callsUnderWaitCursor;
    calls.push_back(std::move(call));
}

bool RecordingCore::Dead()
{
    return dieAtCall >= 0 && static_cast<int>(calls.size()) > dieAtCall;
}

HRESULT RecordingCore::DeathAnswer() const
{
    // As over a real connection: the call that finds the server gone says
    // why, every later one that it is disconnected.
    return static_cast<int>(calls.size()) == dieAtCall + 1 ? dyingAnswer : RPC_E_DISCONNECTED;
}

HRESULT RecordingCore::SetInputVariable(const std::string& szVar, Variant& var)
{
    Record({"SetInputVariable", szVar, var, -1});
    if (Dead())
        return DeathAnswer();
    return failingInputs.count(szVar) ? E_FAIL : S_OK;
}

HRESULT RecordingCore::GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var)
{
    Record({"GetResultVariable", szVar, Variant(), iIdx});
    if (Dead())
        return DeathAnswer();
    // A failing entry wins over an override for the same (index, name) pair, and on failure `var`
    // is left as the caller passed it.
    if (auto failing = failingResults.find({iIdx, szVar}); failing != failingResults.end())
        return failing->second;
    auto answer = resultOverrides.find({iIdx, szVar});
    var = answer != resultOverrides.end() ? answer->second : DefaultResult(iIdx, szVar);
    return S_OK;
}

HRESULT RecordingCore::UpdateDatabase(Variant&)
{
    Record({"UpdateDatabase", "", Variant(), -1});
    return Dead() ? DeathAnswer() : S_OK;
}

HRESULT RecordingCore::CalculateRaw(Variant&)
{
    Record({"CalculateRaw", "", Variant(), -1});
    // By default this is 2, which the sizing run reads as the number of results.
    return Dead() ? DeathAnswer() : calculateAnswer;
}

HRESULT RecordingCore::ClearResults(Variant&)
{
    Record({"ClearResults", "", Variant(), -1});
    return Dead() ? DeathAnswer() : clearAnswer;
}

}  // namespace zb::test
