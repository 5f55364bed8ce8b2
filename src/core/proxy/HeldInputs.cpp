/*
 * Decides which input calls the proxy may hold back, and keeps the state that decision needs: the
 * held calls with their byte total, the lower-cased languages the core accepted, and upper bounds
 * of the three lists' lengths. HoldSet and HoldClear add calls, and Take hands all of them out for
 * one batch. NoteAnswer, ForgetLanguages and ForgetAll keep the remembered state in step with what
 * the core answered.
 */
#include "core/proxy/HeldInputs.h"

#include "core/contract/CoreInputs.h"
#include "core/contract/IZentrobalt_Core.h"
#include "platform/text/AsciiCase.h"

namespace zb {
namespace {

// The value as the core reads it; nothing when the core refuses it for its type.
std::optional<Variant> Typed(const CoreInput& input, const Variant& value)
{
    Variant typed;
    if (FAILED(ReadCoreInput(input, value, typed)))
        return std::nullopt;
    return typed;
}

}  // namespace

size_t HeldInputs::ListIndex(std::string_view name)
{
    // Any name other than DeviceFamily or Materials maps to 2, so callers pass only one of the
    // three list names.
    return name == CoreInputName(CoreInputId::DeviceFamily) ? 0 : name == CoreInputName(CoreInputId::Materials) ? 1 : 2;
}

bool HeldInputs::WillAccept(const std::string& name, const Variant& value) const
{
    const CoreInput* input = FindCoreInput(name);
    const std::optional<Variant> typed = input ? Typed(*input, value) : std::nullopt;
    if (!typed)
        return false;
    // Sure whatever the object holds: a gas, and a list as long as it can be.
    CoreInputState state;
    state.isLiquid = false;
    // A language counts as known only if NoteAnswer recorded a successful set of it since the last
    // ForgetLanguages.
    state.knowsLanguage = [this](std::string_view language) { return m_languages.contains(std::string(language)); };
    if (input->rule == CoreInputRule::List) {
        const std::optional<size_t>& bound = m_listBounds[ListIndex(name)];
        // No bound means no clear was sent through this proxy since the state was forgotten, so
        // the list's length is unknown and the set goes to the core.
        if (!bound)
            return false;
        // Judging with the upper bound makes the check hold for any shorter list the core may
        // really have.
        state.listLength = *bound;
    }
    return SUCCEEDED(JudgeCoreInput(*input, *typed, state));
}

void HeldInputs::Hold(BatchedCall call)
{
    m_bytes += BatchedCallSize(call);
    m_calls.push_back(std::move(call));
}

void HeldInputs::HoldClear(const Variant& var)
{
    Hold({DISPID_ClearResults, {var}});
    // Resetting to zero, not to nothing, makes later list sets judgeable against an empty list.
    m_listBounds.fill(size_t{0});
}

bool HeldInputs::HoldSet(const std::string& name, const Variant& var)
{
    if (!WillAccept(name, var))
        return false;
    Hold({DISPID_SetInputVariable, {Variant::Bstr(name), var}});
    // Recording the answer now means a later held set of the same list is judged with this text
    // already counted.
    NoteAnswer(name, var, S_OK);
    return true;
}

std::vector<BatchedCall> HeldInputs::Take()
{
    std::vector<BatchedCall> calls;
    calls.swap(m_calls);
    // The byte total resets with the list, so HasRoomFor measures the next batch from nothing.
    m_bytes = 0;
    return calls;
}

void HeldInputs::NoteAnswer(const std::string& name, const Variant& var, HRESULT answer)
{
    const CoreInput* input = FindCoreInput(name);
    const std::optional<Variant> typed = input ? Typed(*input, var) : std::nullopt;
    if (!typed)
        return;
    if (input->rule == CoreInputRule::Language) {
        // A refused language is erased, so a later set of it goes to the core instead of being
        // held.
        if (SUCCEEDED(answer))
            m_languages.insert(AsciiToLower(typed->GetBstr()));
        else
            m_languages.erase(AsciiToLower(typed->GetBstr()));
    } else if (input->rule == CoreInputRule::List) {
        std::optional<size_t>& bound = m_listBounds[ListIndex(name)];
        // Each accepted text adds its length plus one, e.g. "abc" raises a bound of 0 to 4; a
        // failed set leaves the bound, which stays an upper bound, and an unknown bound stays
        // unknown.
        if (bound && SUCCEEDED(answer))
            *bound += typed->GetBstr().size() + 1;
    }
}

void HeldInputs::ForgetLanguages()
{
    m_languages.clear();
}

void HeldInputs::ForgetAll()
{
    ForgetLanguages();
    // Beyond the languages, every list becomes unjudgeable until the next held clear.
    m_listBounds.fill(std::nullopt);
}

}  // namespace zb
