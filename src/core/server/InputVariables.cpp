/*
 * Handles one named input of the core object. Set finds the name in the core's input table, reads
 * the value as the variable's type, judges it by the input's rule and stores it into
 * ApplicationData. The judgment gets a state built from earlier inputs: the liquid flag, the
 * loaded languages and the current length of a list input. So the order of Set calls can change
 * whether a value passes. Some rules keep a refused value stored, and the rest discard it. Store
 * writes each id to its field, turning flags into integers and normalising a few values.
 */
#include "core/server/InputVariables.h"

#include "common/logging/TraceLogger.h"
#include "core/server/ListInput.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace zb {
namespace {

int32_t FlagOf(const Variant& value)
{
    // Users of a flag test it against 0, as StateFor and FlowDensity do, so both -1 and 1 count as
    // set.
    return value.GetBool();  // VARIANT_BOOL sign-extended: true is -1
}

}  // namespace

InputVariables::InputVariables(ApplicationData& data, const std::vector<LanguageRecord>& languages, TraceLogger& logger)
    : m_data(data), m_languages(languages), m_logger(logger)
{ }

HRESULT InputVariables::Set(std::string_view name, const Variant& value)
{
    const CoreInput* input = FindCoreInput(name);
    if (!input)
        return E_FAIL;
    // The value is read as the variable's type; one that cannot be is refused.
    Variant typed;
    // Only E_INVALIDARG from the read is logged here. Any other read failure returns with nothing
    // stored and nothing logged.
    if (const HRESULT read = ReadCoreInput(*input, value, typed); FAILED(read)) {
        if (read == E_INVALIDARG)
            m_logger.Error("%s[%d] %s is not a finite number", __FILE_NAME__, __LINE__, std::string(name).c_str());
        return read;
    }
    // The judgment sees the state before this value is stored; for a list, that is its length
    // without this text's pieces.
    const HRESULT answer = JudgeCoreInput(*input, typed, StateFor(*input));
    if (FAILED(answer)) {
        LogRefusal(*input, typed);
        // For a rule that keeps refused values, the value is stored and the failure is still
        // returned below.
        if (!KeepsRefusedValue(input->rule))
            return answer;
    }
    Store(input->id, typed);
    // This may be a failure code even though the value took effect.
    return answer;
}

CoreInputState InputVariables::StateFor(const CoreInput& input) const
{
    CoreInputState state;
    state.isLiquid = m_data.IsLiquid != 0;
    // The lambda captures this, so it is usable only while this object and m_languages live. A
    // language is known when some loaded row's LanguageId equals it exactly.
    state.knowsLanguage = [this](std::string_view language) {
        return std::any_of(m_languages.begin(), m_languages.end(),
                           [&](const LanguageRecord& row) { return row.LanguageId == language; });
    };
    // Only the three list inputs get a listLength; for every other input it keeps its default.
    if (const std::vector<std::string>* list = ListOf(input.id))
        state.listLength = ListLength(*list);
    return state;
}

void InputVariables::LogRefusal(const CoreInput& input, const Variant& typed)
{
    switch (input.rule) {
    case CoreInputRule::ThreeCharacters:
        m_logger.Error("%s[%d] wrong imageType:%s", __FILE_NAME__, __LINE__, typed.GetBstr().c_str());
        break;
    case CoreInputRule::Language:
        // The language is logged lower-cased, the form in which Store keeps it.
        m_logger.Error("%s[%d] wrong language:%s", __FILE_NAME__, __LINE__, AsciiToLower(typed.GetBstr()).c_str());
        break;
    case CoreInputRule::Quality:
        m_logger.Error("%s[%d] wrong imageQuality:%d", __FILE_NAME__, __LINE__, typed.GetI4());
        break;
    case CoreInputRule::List: m_logger.Error("%s[%d] list input too long", __FILE_NAME__, __LINE__); break;
    case CoreInputRule::Any:
    case CoreInputRule::NonZero:
    case CoreInputRule::NonZeroForGas:
    // These rules write no log line of their own when refused.
    case CoreInputRule::Positive: break;
    }
}

// This can return a mutable pointer from a const method because m_data is a reference. It returns
// nullptr for every id that is not a list.
std::vector<std::string>* InputVariables::ListOf(CoreInputId id) const
{
    switch (id) {
    case CoreInputId::DeviceFamily: return &m_data.DeviceFamily;
    case CoreInputId::Materials: return &m_data.Materials;
    case CoreInputId::Sizes: return &m_data.Sizes;
    default: return nullptr;
    }
}

void InputVariables::Store(CoreInputId id, const Variant& typed)
{
    switch (id) {
    case CoreInputId::IsLiquid: m_data.IsLiquid = FlagOf(typed); break;
    case CoreInputId::IsVolumeFlow: m_data.IsVolumeFlow = FlagOf(typed); break;
    case CoreInputId::IsStandardVolumeFlow: m_data.IsStandardVolumeFlow = FlagOf(typed); break;
    case CoreInputId::Qmax: m_data.Qmax = typed.GetR8(); break;
    case CoreInputId::QmaxTransformed: m_data.QmaxTransformed = typed.GetR8(); break;
    case CoreInputId::rho:
        // One input sets both rhoB and rho. FlowDensity reads rhoB for a volume flow at operating
        // density.
        m_data.rhoB = typed.GetR8();
        m_data.rho = typed.GetR8();
        m_logger.Trace("%s[%d] SetInputVariable rhoB=%f\n", __FILE_NAME__, __LINE__, m_data.rhoB);
        break;
    case CoreInputId::IsRhoStandard: m_data.IsRhoStandard = FlagOf(typed); break;
    case CoreInputId::eta: m_data.eta = typed.GetR8(); break;
    case CoreInputId::p: m_data.p = typed.GetR8(); break;
    case CoreInputId::T: m_data.T = typed.GetR8(); break;
    case CoreInputId::RoSh:
        // 1 exactly would put the isentropic formulas at 1/(k-1).
        m_data.RoSh = typed.GetR8() == 1.0 ? 1.00001 : typed.GetR8();
        break;
    case CoreInputId::MolecularWeight: m_data.MolecularWeight = typed.GetR8(); break;
    case CoreInputId::kappa: m_data.kappa = typed.GetR8(); break;
    case CoreInputId::QFactor: m_data.QFactor = typed.GetR8(); break;
    case CoreInputId::QUnitString: m_data.QUnitString = typed.GetBstr(); break;
    case CoreInputId::DeviceFamily:
    case CoreInputId::Materials:
    // List inputs add their pieces to what earlier calls stored and never replace it.
    case CoreInputId::Sizes: AppendListInput(*ListOf(id), typed.GetBstr()); break;
    case CoreInputId::ImageWidth: m_data.ImageWidth = typed.GetI4(); break;
    case CoreInputId::ImageHeight: m_data.ImageHeight = typed.GetI4(); break;
    case CoreInputId::ImageType: m_data.ImageType = typed.GetBstr(); break;
    case CoreInputId::ImageDir:
        // An empty directory stays empty, so image names are then used without a leading
        // directory.
        m_data.ImageDir = typed.GetBstr();
        // Image file names are appended to it; '/' is this platform's separator.
        if (!m_data.ImageDir.empty() && m_data.ImageDir.back() != '/')
            m_data.ImageDir += '/';
        break;
    // Language is stored lower-cased. GetMaterialId compares it exactly with each material row's
    // Language.
    case CoreInputId::Language: m_data.Language = AsciiToLower(typed.GetBstr()); break;
    case CoreInputId::ImageQuality: m_data.ImageQuality = typed.GetI4(); break;
    case CoreInputId::PressureDropFactor: m_data.PressureDropFactor = typed.GetR8(); break;
    case CoreInputId::PressureDropUnitString: m_data.PressureDropUnitString = typed.GetBstr(); break;
    case CoreInputId::VelocityFactor: m_data.VelocityFactor = typed.GetR8(); break;
    case CoreInputId::VelocityUnitString: m_data.VelocityUnitString = typed.GetBstr(); break;
    case CoreInputId::PrivateLabel: m_data.PrivateLabel = typed.GetBstr(); break;
    case CoreInputId::MeterType: m_data.MeterType = typed.GetI4(); break;
    }
}

}  // namespace zb
