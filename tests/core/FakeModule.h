#pragma once
// A calculation module for tests: records each call and answers a result
// whose tables are easy to check, a failure or a success without bytes.
#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceResult.h"
#include "core/records/IZentrobalt_DeviceCalculation.h"

#include <atomic>
#include <functional>
#include <vector>

namespace zb::test {

class FakeModule final : public IZentrobalt_DeviceCalculation {
public:
    enum class Answer { Result, Failure, NoBytes };

    struct Call {
        int32_t deviceIndex;
        double preFilledMaxValidFlow;
        double preFilledMinValidFlow;
        bool hadLogger;
    };

    // The count starts at 1, so whoever creates the object owns one reference and must hand it on
    // (for example with Attach) or release it.
    explicit FakeModule(Answer answer = Answer::Result) : m_answer(answer) { }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        // Only IUnknown and IZentrobalt_DeviceCalculation are answered, each with an added
        // reference; any other interface gets a null pointer and E_NOINTERFACE.
        if (iid == IID_IUnknown || iid == IID_IZentrobalt_DeviceCalculation) {
            *object = static_cast<IZentrobalt_DeviceCalculation*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++m_refCount; }
    uint32_t Release() override
    {
        const uint32_t count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT CalculateDevice(const ApplicationData* data, const DatabaseData* /*database*/, TraceLogger* logger,
                            Variant* result) override
    {
        DeviceResult incoming;
        incoming.FromVariant(result);
        // Recorded before the answer is chosen, so failing and empty calls are counted too.
        calls.push_back({data->deviceIndex, incoming.MaxValidFlow, incoming.MinValidFlow, logger != nullptr});
        if (onCall)
            onCall();
        if (m_answer == Answer::Failure)
            return E_INVALIDARG;
        if (m_answer == Answer::NoBytes) {
            *result = Variant();
            return S_OK;
        }
        *result = MakeResult(*data, incoming).ToVariant();
        return S_OK;
    }

    // Flows 1000 and 2000 kg/h; pressure drop 0.5 and 2 bar; velocity 1 and
    // 4 m/s; error 0.1 and 0.2 percent; the pre-filled flows kept.
    static DeviceResult MakeResult(const ApplicationData& data, const DeviceResult& incoming)
    {
        // Starts from the incoming result, so any values filled in before the call pass through
        // unchanged.
        DeviceResult out = incoming;
        out.deviceIdx = data.deviceIndex;
        out.ChokedFlowLimitValue = 3000.0;
        Fill(out.PressureDropTable, {{1000.0, 2000.0}, {0.5, 2.0}});
        Fill(out.VelocityTable, {{1000.0, 2000.0}, {1.0, 4.0}});
        Fill(out.ErrorTable, {{1000.0, 2000.0}, {0.1, 0.2}, {-0.1, -0.2}});
        return out;
    }

    // The table is sized from the length of the first row and the number of rows, so rows must not
    // be empty and no row may be longer than the first. For example, the error table gets 3 rows
    // of 2 columns.
    static void Fill(DataTable& table, const std::vector<std::vector<double>>& rows)
    {
        table.SetSize(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                table.Cell(static_cast<int32_t>(r), static_cast<int32_t>(c)) = rows[r][c];
    }

    std::vector<Call> calls;
    std::function<void()> onCall;  // runs inside CalculateDevice
    bool* destroyed = nullptr;  // set when the last reference goes

private:
    // Private, so the object can only be destroyed through Release.
    ~FakeModule() override
    {
        if (destroyed)
            *destroyed = true;
    }

    Answer m_answer;
    std::atomic<uint32_t> m_refCount{1};
};

}  // namespace zb::test
