#pragma once
// The calls the core's proxy holds back until a call needs the core's answer:
// ClearResults, and every SetInputVariable that the core is sure to accept
// whatever its object holds, which the proxy can answer S_OK at once. Sure
// means: the name is known and the value passes its own check (a finite
// number, a nonzero kappa or QFactor, a positive factor, a three-letter image
// type, a quality from 1 to 100, a nonzero RoSh or MolecularWeight, which a
// gas needs); a language the core accepted since its database was last
// loaded; a list text that keeps the list short enough since the last clear.
// Any other set goes to the core at once, with the held calls before it, so
// that it fails at its own call with the core's own answer.
#include "core/contract/CallBatch.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class HeldInputs {
public:
    bool Empty() const { return m_calls.empty(); }
    // True when a call of `bytes` fits into one batch beside the held calls.
    bool HasRoomFor(size_t bytes) const { return m_calls.size() < kMaxBatchCalls && m_bytes + bytes <= kMaxBatchBytes; }

    void HoldClear(const Variant& var);
    // True, and the call held, when the core is sure to accept it.
    bool HoldSet(const std::string& name, const Variant& var);
    // The held calls in order; none are held afterwards.
    std::vector<BatchedCall> Take();

    // What the core answered to a set (sent at once or held).
    void NoteAnswer(const std::string& name, const Variant& var, HRESULT answer);
    // The core loaded its database, or its state is not known any more.
    void ForgetLanguages();
    void ForgetAll();

private:
    bool WillAccept(const std::string& name, const Variant& value) const;
    void Hold(BatchedCall call);
    // The place of a list's name (one of the three) in m_listBounds.
    static size_t ListIndex(std::string_view name);

    std::vector<BatchedCall> m_calls;
    size_t m_bytes = 0;  // of the held calls in a batch
    std::set<std::string> m_languages;  // lower-cased, accepted since the last load
    // Upper bounds of the three lists' lengths since a clear the proxy sent.
    std::array<std::optional<size_t>, 3> m_listBounds;
};

}  // namespace zb
