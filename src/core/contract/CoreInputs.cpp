/*
 * Looks up the core's inputs in the table and decides about a value in two steps. ReadCoreInput
 * converts the value to the input's type, then JudgeCoreInput applies the input's rule, with the
 * state giving what the rules need besides the value.
 */
#include "core/contract/CoreInputs.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/Trim.h"

#include <algorithm>
#include <cmath>

namespace zb {
const CoreInput* FindCoreInput(std::string_view name)
{
    const auto it = std::find_if(kCoreInputs.begin(), kCoreInputs.end(),
                                 [name](const CoreInput& input) { return input.name == name; });
    return it != kCoreInputs.end() ? &*it : nullptr;
}

std::string_view CoreInputName(CoreInputId id)
{
    // Indexes the table by the enum's value, so the entries of kCoreInputs must stay in the order
    // of CoreInputId.
    return kCoreInputs[static_cast<size_t>(id)].name;
}

HRESULT ReadCoreInput(const CoreInput& input, const Variant& value, Variant& typed)
{
    // Any ChangeType failure becomes E_FAIL, whatever its own code.
    if (FAILED(value.ChangeType(input.type, typed)))
        return E_FAIL;
    // A NaN or an infinity would pass every filter and size meters with
    // non-finite flows.
    if (input.type == VT_R8 && !std::isfinite(typed.GetR8()))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT JudgeCoreInput(const CoreInput& input, const Variant& typed, const CoreInputState& state)
{
    bool accepted = true;
    switch (input.rule) {
    case CoreInputRule::Any: break;
    case CoreInputRule::NonZero: accepted = typed.GetR8() != 0.0; break;
    case CoreInputRule::NonZeroForGas: accepted = state.isLiquid || typed.GetR8() != 0.0; break;
    case CoreInputRule::Positive: accepted = typed.GetR8() > 0.0; break;
    case CoreInputRule::ThreeCharacters: accepted = typed.GetBstr().size() == 3; break;
    case CoreInputRule::Quality: accepted = typed.GetI4() >= 1 && typed.GetI4() <= 100; break;
    case CoreInputRule::Language:
        // Without a knowsLanguage function every language is refused.
        accepted = state.knowsLanguage && state.knowsLanguage(AsciiToLower(typed.GetBstr()));
        break;
    case CoreInputRule::List: accepted = ListInputFits(state.listLength, typed.GetBstr()); break;
    }
    if (accepted)
        return S_OK;
    return KeepsRefusedValue(input.rule) ? E_FAIL : E_INVALIDARG;
}

bool KeepsRefusedValue(CoreInputRule rule)
{
    return rule == CoreInputRule::NonZero || rule == CoreInputRule::NonZeroForGas || rule == CoreInputRule::Positive;
}

// With listLength 65530, the text " abc " trims to 3 characters, and 65530 + 3 + 1 = 65534 fits
// within 65536. With listLength 65533 the sum is 65537, which does not fit.
bool ListInputFits(size_t listLength, std::string_view text)
{
    // Each appended piece brings at most its text and one separator.
    return listLength + Trim(text, kListInputWhiteSpace).size() + 1 <= kMaxListInputLength;
}

}  // namespace zb
