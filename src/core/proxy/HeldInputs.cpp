#include "core/proxy/HeldInputs.h"

#include "core/proxy/IZentrobalt_Core.h"
#include "core/server/ListInput.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cmath>

namespace zb {
namespace {

// What a value must be for the core to take it whatever its object holds.
enum class Check { None, NonZero, Positive, ThreeCharacters, Quality, KnownLanguage, ShortList };

struct Rule {
    std::string_view name;
    VARTYPE type;  // the type the core reads the value as
    Check check;
};

constexpr std::array<Rule, 30> kRules{{
    {"IsLiquid", VT_BOOL, Check::None},
    {"IsVolumeFlow", VT_BOOL, Check::None},
    {"IsStandardVolumeFlow", VT_BOOL, Check::None},
    {"Qmax", VT_R8, Check::None},
    {"QmaxTransformed", VT_R8, Check::None},
    {"rho", VT_R8, Check::None},
    {"IsRhoStandard", VT_BOOL, Check::None},
    {"eta", VT_R8, Check::None},
    {"p", VT_R8, Check::None},
    {"T", VT_R8, Check::None},
    // Zero is refused for a gas only; a nonzero value in any state.
    {"RoSh", VT_R8, Check::NonZero},
    {"MolecularWeight", VT_R8, Check::NonZero},
    {"kappa", VT_R8, Check::NonZero},
    {"QFactor", VT_R8, Check::NonZero},
    {"QUnitString", VT_BSTR, Check::None},
    {"DeviceFamily", VT_BSTR, Check::ShortList},
    {"Materials", VT_BSTR, Check::ShortList},
    {"Sizes", VT_BSTR, Check::ShortList},
    {"ImageWidth", VT_I4, Check::None},
    {"ImageHeight", VT_I4, Check::None},
    {"ImageType", VT_BSTR, Check::ThreeCharacters},
    {"ImageDir", VT_BSTR, Check::None},
    {"Language", VT_BSTR, Check::KnownLanguage},
    {"ImageQuality", VT_I4, Check::Quality},
    {"PressureDropFactor", VT_R8, Check::Positive},
    {"PressureDropUnitString", VT_BSTR, Check::None},
    {"VelocityFactor", VT_R8, Check::Positive},
    {"VelocityUnitString", VT_BSTR, Check::None},
    {"PrivateLabel", VT_BSTR, Check::None},
    {"MeterType", VT_I4, Check::None},
}};

const Rule* FindRule(std::string_view name)
{
    const auto it = std::find_if(kRules.begin(), kRules.end(), [name](const Rule& rule) { return rule.name == name; });
    return it != kRules.end() ? &*it : nullptr;
}

// The value as the core reads it; nothing when the core refuses it for its type.
std::optional<Variant> Typed(const Rule& rule, const Variant& value)
{
    Variant typed;
    if (FAILED(value.ChangeType(rule.type, typed)))
        return std::nullopt;
    if (rule.type == VT_R8 && !std::isfinite(typed.GetR8()))
        return std::nullopt;
    return typed;
}

}  // namespace

size_t HeldInputs::ListIndex(std::string_view name)
{
    return name == "DeviceFamily" ? 0 : name == "Materials" ? 1 : 2;
}

bool HeldInputs::WillAccept(const std::string& name, const Variant& value) const
{
    const Rule* rule = FindRule(name);
    if (!rule)
        return false;
    const std::optional<Variant> typed = Typed(*rule, value);
    if (!typed)
        return false;
    switch (rule->check) {
    case Check::None: return true;
    case Check::NonZero: return typed->GetR8() != 0.0;
    case Check::Positive: return typed->GetR8() > 0.0;
    case Check::ThreeCharacters: return typed->GetBstr().size() == 3;
    case Check::Quality: return typed->GetI4() >= 1 && typed->GetI4() <= 100;
    case Check::KnownLanguage: return m_languages.contains(AsciiToLower(typed->GetBstr()));
    case Check::ShortList: {
        // Each text adds at most its length and one separator.
        const std::optional<size_t>& bound = m_listBounds[ListIndex(name)];
        return bound && *bound + typed->GetBstr().size() + 1 <= kMaxListInputLength;
    }
    }
    return false;
}

void HeldInputs::Hold(BatchedCall call)
{
    m_bytes += BatchedCallSize(call);
    m_calls.push_back(std::move(call));
}

void HeldInputs::HoldClear(const Variant& var)
{
    Hold({DISPID_ClearResults, {var}});
    m_listBounds.fill(size_t{0});
}

bool HeldInputs::HoldSet(const std::string& name, const Variant& var)
{
    if (!WillAccept(name, var))
        return false;
    Hold({DISPID_SetInputVariable, {Variant::Bstr(name), var}});
    NoteAnswer(name, var, S_OK);
    return true;
}

std::vector<BatchedCall> HeldInputs::Take()
{
    std::vector<BatchedCall> calls;
    calls.swap(m_calls);
    m_bytes = 0;
    return calls;
}

void HeldInputs::NoteAnswer(const std::string& name, const Variant& var, HRESULT answer)
{
    const Rule* rule = FindRule(name);
    const std::optional<Variant> typed = rule ? Typed(*rule, var) : std::nullopt;
    if (!typed)
        return;
    if (rule->check == Check::KnownLanguage) {
        if (SUCCEEDED(answer))
            m_languages.insert(AsciiToLower(typed->GetBstr()));
        else
            m_languages.erase(AsciiToLower(typed->GetBstr()));
    } else if (rule->check == Check::ShortList) {
        std::optional<size_t>& bound = m_listBounds[ListIndex(name)];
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
    m_listBounds.fill(std::nullopt);
}

}  // namespace zb
