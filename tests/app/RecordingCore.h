#pragma once
// A core object that records every call with its name and value, answers
// results that tests can change, and can fail single calls or die.
#include "ProjectSamples.h"

#include "core/contract/IZentrobalt_Core.h"

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zb::test {

class RecordingCore final : public IZentrobalt_Core {
public:
    struct Call {
        std::string method;
        std::string name;  // variable name, or empty
        Variant value;  // the value sent (inputs)
        int32_t index = -1;

        friend bool operator==(const Call&, const Call&) = default;
    };

    // The values of result `index`, as the real core types them.
    static Variant DefaultResult(int32_t index, const std::string& name);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override;

    HRESULT SetInputVariable(const std::string& szVar, Variant& var) override;
    HRESULT GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var) override;
    HRESULT UpdateDatabase(Variant& var) override;
    HRESULT CalculateRaw(Variant& var) override;
    HRESULT ConvertToCustom(Variant&) override { return E_NOTIMPL; }
    HRESULT RoundResults(Variant&) override { return E_NOTIMPL; }
    HRESULT GetActiveCalculationsCount(Variant&) override { return E_NOTIMPL; }
    HRESULT ClearResults(Variant& var) override;
    HRESULT GetDatabaseStatus(Variant&) override { return E_NOTIMPL; }
    HRESULT TransformResults(int32_t, Variant&) override { return E_NOTIMPL; }

    std::vector<Call> calls;
    HRESULT clearAnswer = S_OK;
    HRESULT calculateAnswer = 2;  // two results
    std::set<std::string> failingInputs;
    // Answers for single result variables: (index, name) -> HRESULT or value.
    std::map<std::pair<int32_t, std::string>, HRESULT> failingResults;
    std::map<std::pair<int32_t, std::string>, Variant> resultOverrides;
    // From this call on (counted from 0) every call fails: that call with
    // dyingAnswer, the later ones with RPC_E_DISCONNECTED.
    int dieAtCall = -1;
    HRESULT dyingAnswer = RPC_E_SERVER_DIED;
    bool released = false;
    // Calls made while the wait cursor showed.
    int callsUnderWaitCursor = 0;

private:
    bool Dead();
    HRESULT DeathAnswer() const;
    void Record(Call call);

    std::atomic<uint32_t> m_references{1};
};

}  // namespace zb::test
