#pragma once
// The core's named inputs: each name with the type its value is read as and
// the rule that accepts or refuses the value. The core object stores by this
// table; the proxy answers a set at once only when the rule accepts the value
// whatever the object holds.
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace zb {

enum class CoreInputId {
    IsLiquid,
    IsVolumeFlow,
    IsStandardVolumeFlow,
    Qmax,
    QmaxTransformed,
    rho,
    IsRhoStandard,
    eta,
    p,
    T,
    RoSh,
    MolecularWeight,
    kappa,
    QFactor,
    QUnitString,
    DeviceFamily,
    Materials,
    Sizes,
    ImageWidth,
    ImageHeight,
    ImageType,
    ImageDir,
    Language,
    ImageQuality,
    PressureDropFactor,
    PressureDropUnitString,
    VelocityFactor,
    VelocityUnitString,
    PrivateLabel,
    MeterType,
};

enum class CoreInputRule {
    Any,  // every value of the type
    NonZero,  // 0 is refused with E_FAIL, and stays stored
    NonZeroForGas,  // 0 is refused with E_FAIL while IsLiquid is false, and stays stored
    Positive,  // 0 or less is refused with E_FAIL, and stays stored
    ThreeCharacters,  // another length is refused with E_INVALIDARG
    Quality,  // outside 1..100 is refused with E_INVALIDARG
    Language,  // a language not loaded (lower-cased) is refused with E_INVALIDARG
    List,  // a text that would make the list too long is refused with E_INVALIDARG
};

struct CoreInput {
    CoreInputId id;
    std::string_view name;
    VARTYPE type;
    CoreInputRule rule;
};

// In the order the names are tested.
inline constexpr std::array<CoreInput, 30> kCoreInputs{{
    {CoreInputId::IsLiquid, "IsLiquid", VT_BOOL, CoreInputRule::Any},
    {CoreInputId::IsVolumeFlow, "IsVolumeFlow", VT_BOOL, CoreInputRule::Any},
    {CoreInputId::IsStandardVolumeFlow, "IsStandardVolumeFlow", VT_BOOL, CoreInputRule::Any},
    {CoreInputId::Qmax, "Qmax", VT_R8, CoreInputRule::Any},
    {CoreInputId::QmaxTransformed, "QmaxTransformed", VT_R8, CoreInputRule::Any},
    {CoreInputId::rho, "rho", VT_R8, CoreInputRule::Any},
    {CoreInputId::IsRhoStandard, "IsRhoStandard", VT_BOOL, CoreInputRule::Any},
    {CoreInputId::eta, "eta", VT_R8, CoreInputRule::Any},
    {CoreInputId::p, "p", VT_R8, CoreInputRule::Any},
    {CoreInputId::T, "T", VT_R8, CoreInputRule::Any},
    {CoreInputId::RoSh, "RoSh", VT_R8, CoreInputRule::NonZeroForGas},
    {CoreInputId::MolecularWeight, "MolecularWeight", VT_R8, CoreInputRule::NonZeroForGas},
    {CoreInputId::kappa, "kappa", VT_R8, CoreInputRule::NonZero},
    {CoreInputId::QFactor, "QFactor", VT_R8, CoreInputRule::NonZero},
    {CoreInputId::QUnitString, "QUnitString", VT_BSTR, CoreInputRule::Any},
    {CoreInputId::DeviceFamily, "DeviceFamily", VT_BSTR, CoreInputRule::List},
    {CoreInputId::Materials, "Materials", VT_BSTR, CoreInputRule::List},
    {CoreInputId::Sizes, "Sizes", VT_BSTR, CoreInputRule::List},
    {CoreInputId::ImageWidth, "ImageWidth", VT_I4, CoreInputRule::Any},
    {CoreInputId::ImageHeight, "ImageHeight", VT_I4, CoreInputRule::Any},
    {CoreInputId::ImageType, "ImageType", VT_BSTR, CoreInputRule::ThreeCharacters},
    {CoreInputId::ImageDir, "ImageDir", VT_BSTR, CoreInputRule::Any},
    {CoreInputId::Language, "Language", VT_BSTR, CoreInputRule::Language},
    {CoreInputId::ImageQuality, "ImageQuality", VT_I4, CoreInputRule::Quality},
    {CoreInputId::PressureDropFactor, "PressureDropFactor", VT_R8, CoreInputRule::Positive},
    {CoreInputId::PressureDropUnitString, "PressureDropUnitString", VT_BSTR, CoreInputRule::Any},
    {CoreInputId::VelocityFactor, "VelocityFactor", VT_R8, CoreInputRule::Positive},
    {CoreInputId::VelocityUnitString, "VelocityUnitString", VT_BSTR, CoreInputRule::Any},
    {CoreInputId::PrivateLabel, "PrivateLabel", VT_BSTR, CoreInputRule::Any},
    {CoreInputId::MeterType, "MeterType", VT_I4, CoreInputRule::Any},
}};

// The most text a list holds, counting one separator per entry; a client that
// keeps appending must not make every sizing run slower without end.
inline constexpr size_t kMaxListInputLength = 64 * 1024;
// What a list text is trimmed of before it is split.
inline constexpr std::string_view kListInputWhiteSpace = " \t\n\v\f\r";

// The input of that name (compared case-sensitively); null for none.
const CoreInput* FindCoreInput(std::string_view name);
// The name of an input, as the core and its clients spell it.
std::string_view CoreInputName(CoreInputId id);

// The value read as the input's type into `typed`: E_FAIL when it cannot be,
// E_INVALIDARG for a number that is not finite.
HRESULT ReadCoreInput(const CoreInput& input, const Variant& value, Variant& typed);

// What the rules look at besides the value.
struct CoreInputState {
    bool isLiquid = false;
    std::function<bool(std::string_view lowerCased)> knowsLanguage;
    size_t listLength = 0;  // of the input's own list, one separator per entry
};

// S_OK, or the refusal of a value read as the input's type.
HRESULT JudgeCoreInput(const CoreInput& input, const Variant& typed, const CoreInputState& state);
// Whether a refused value is stored all the same.
bool KeepsRefusedValue(CoreInputRule rule);
// Whether appending the text keeps a list of that length within kMaxListInputLength.
bool ListInputFits(size_t listLength, std::string_view text);

}  // namespace zb
