/*
 * Drives one sizing run against the core object. Calculate clears the project's results and
 * creates a core when none is held. It then sends the head inputs, the joined materials and the
 * process inputs through SetInput, calls CalculateRaw and reads one MeterResult per meter through
 * ReadResult. Each helper answers an Outcome: Failed has already been logged and shown in a
 * warning box, and the run goes on. CoreGone makes Calculate drop the core, clear the results and
 * show the not-initialized box. ImageSizeForGraph derives the graph image size that travels with
 * the process inputs.
 */
#include "app/sizing/CSizingRun.h"

#include "app/sizing/CoreCallLog.h"
#include "app/sizing/CoreInterface.h"
#include "app/sizing/DeviceChoices.h"
#include "app/sizing/WaitCursor.h"
#include "common/physics/StandardConditions.h"
#include "common/text/TextIds.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Placeholder.h"
#include "platform/ui/MessageBoxService.h"

#include <cmath>

namespace {

// Puts ';' between names and none at the ends, so {"A","B"} gives "A;B"; an empty list or only
// empty names give an empty string, which Calculate takes as nothing ticked.
std::string JoinMaterials(const std::vector<std::string>& materials)
{
    std::string joined;
    for (const std::string& material : materials) {
        if (!joined.empty())
            joined += ';';
        joined += material;
    }
    return joined;
}

using Id = zb::CoreInputId;

// One core input: the ID whose name SetInput looks up, and the value sent under that name.
struct Input {
    Id id;
    Variant value;
};

// The inputs 5 to 26, in the order the core expects; the two factors only
// when they are not 1.0.
std::vector<Input> ProcessInputs(const CProjectData& project, ImageSize image)
{
    const SubstanceData& substance = project.m_substance;
    const FlowValue& maxFlow = project.m_maxFlow;
    // Qmax and QmaxTransformed both carry the internal flow value, and the density counts as a
    // standard density only when densityreference is 1.
    std::vector<Input> inputs = {
        {Id::IsVolumeFlow, Variant::Bool(maxFlow.flowtype == FLOWTYPE_VOLUME)},
        {Id::IsStandardVolumeFlow, Variant::Bool(maxFlow.volumereference == REFERENCE_STANDARD)},
        {Id::IsLiquid, Variant::Bool((substance.aggregate & AGGREGATE_LIQUID) != 0)},
        {Id::Qmax, Variant::R8(maxFlow.normvalue)},
        {Id::QmaxTransformed, Variant::R8(maxFlow.normvalue)},
        {Id::rho, Variant::R8(substance.density.normvalue)},
        {Id::IsRhoStandard, Variant::Bool(substance.densityreference == 1)},
        {Id::eta, Variant::R8(substance.viscosity.normvalue)},
        {Id::QFactor, Variant::R8(maxFlow.conversionfactor)},
        {Id::QUnitString, Variant::Bstr(maxFlow.unitname)},
        {Id::p, Variant::R8(substance.pressure.normvalue)},
    };
    // A pressure factor of exactly 1.0 is not sent at all, while the unit name always is; the
    // velocity factor below follows the same rule.
    if (substance.pressure.conversionfactor != 1.0)
        inputs.push_back({Id::PressureDropFactor, Variant::R8(substance.pressure.conversionfactor)});
    inputs.push_back({Id::PressureDropUnitString, Variant::Bstr(substance.pressure.unitname)});
    if (project.m_velocityFactor != 1.0)
        inputs.push_back({Id::VelocityFactor, Variant::R8(project.m_velocityFactor)});
    // The temperature goes out as its internal value minus kZeroCelsius, and the image width and
    // height are the ones ImageSizeForGraph derived.
    inputs.insert(inputs.end(),
                  {
                      {Id::VelocityUnitString, Variant::Bstr(project.m_velocityUnit)},
                      {Id::T, Variant::R8(substance.temperature.normvalue - zb::kZeroCelsius)},
                      {Id::RoSh, Variant::R8(substance.rosh)},
                      {Id::kappa, Variant::R8(substance.compressibilityfactor)},
                      {Id::MolecularWeight, Variant::R8(substance.molecularweight)},
                      {Id::ImageWidth, Variant::I4(image.width)},
                      {Id::ImageHeight, Variant::I4(image.height)},
                      {Id::MeterType, Variant::Int(project.m_meterType)},
                  });
    return inputs;
}

// Coerces the value in place to the type, as VariantChangeType does; false
// (the value unchanged) when it cannot be.
bool Coerce(Variant& value, VARTYPE type)
{
    // A value already of that type is kept as it is, without calling ChangeType.
    return value.Type() == type || SUCCEEDED(value.ChangeType(type, value));
}

}  // namespace

// Both sides are first capped at 800 and 600, then the side too long for 3:2 is cut. 1000 x 500
// becomes 800 x 500, ratio 1.6, so the width becomes 750; 600 x 600 has ratio 1, so the height
// becomes 400. A height of 0 gives an infinite or NaN ratio and so a width of 0.
ImageSize ImageSizeForGraph(std::int32_t width, std::int32_t height)
{
    width = std::min(width, 800);
    height = std::min(height, 600);
    const double ratio = static_cast<double>(width) / static_cast<double>(height);
    if (ratio >= 1.5 || std::isnan(ratio))
        width = static_cast<std::int32_t>(height * 1.5);
    else
        height = static_cast<std::int32_t>(width / 1.5);
    return {width, height};
}

// Without a factory, the default one calls CreateCoreObject with this same logger, and the logger
// is held by reference, so it must outlive this object.
CSizingRun::CSizingRun(zb::TextService texts, TraceLogger& logger, CoreFactory createCore)
    : m_texts(std::move(texts)),
      m_logger(logger),
      m_createCore(createCore ? std::move(createCore) : CoreFactory([&logger](zb::ComPtr<IZentrobalt_Core>& core) {
          return CreateCoreObject(core, logger);
      }))
{ }

void CSizingRun::Warn(unsigned messageId, const std::string& name) const
{
    // The name fills the placeholder of the message text, and the box always carries the warning
    // caption.
    zb::CurrentMessageBoxService().Show(zb::FillPlaceholder(m_texts.Text(messageId), name),
                                        m_texts.Caption(IDS_WARNING), MB_OK | MB_ICONWARNING);
}

void CSizingRun::ShowCoreNotInitialized() const
{
    zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_NO_ZBT), m_texts.Caption(IDS_ERROR),
                                        MB_OK | MB_ICONERROR);
}

bool CSizingRun::Calculate(CProjectData& project, zb::ComPtr<IZentrobalt_Core>& core,
                           const std::vector<std::string>& materials, std::int32_t graphWidth, std::int32_t graphHeight)
{
    // Clearing first means that every way out below, an empty material list included, leaves no
    // results from an earlier run.
    project.ClearResults();

    // Only a null core is created anew; a failed factory call may have left a pointer behind, so
    // it is reset.
    if (!core && FAILED(m_createCore(core)))
        core = nullptr;
    if (!core) {
        ShowCoreNotInitialized();
        return false;
    }

    // A core whose process has gone answers every call alike: one box, and a
    // new core next time.
    const auto coreGone = [&] {
        core = nullptr;
        project.ClearResults();
        ShowCoreNotInitialized();
        return false;
    };

    IZentrobalt_Core& calls = *core;
    // A Failed clear has already been reported and the run goes on; only CoreGone ends it.
    if (ClearCore(calls) == Outcome::CoreGone)
        return coreGone();

    // These three go before the materials; the language is the text service's language in ASCII
    // lower case.
    const Input head[] = {
        {Id::Language, Variant::Bstr(zb::AsciiToLower(m_texts.Language()))},
        {Id::PrivateLabel, Variant::Bstr(kPrivateLabel)},
        {Id::DeviceFamily, Variant::Bstr("*")},
    };
    for (const Input& input : head) {
        if (SetInput(calls, input.id, input.value) == Outcome::CoreGone)
            return coreGone();
    }

    const std::string joined = JoinMaterials(materials);
    // With no material ticked, the run ends here with no box and no further core calls.
    if (joined.empty())
        return false;
    if (SetInput(calls, Id::Materials, Variant::Bstr(joined)) == Outcome::CoreGone)
        return coreGone();
    // The vector is a temporary kept alive by the loop, so each value can be moved into SetInput.
    for (Input& input : ProcessInputs(project, ImageSizeForGraph(graphWidth, graphHeight))) {
        if (SetInput(calls, input.id, std::move(input.value)) == Outcome::CoreGone)
            return coreGone();
    }

    // From here to the end of the run, on every path.
    const WaitCursor waitCursor;
    Variant unused;
    // The answer also carries the result count, so it is tested with FAILED rather than compared
    // with S_OK.
    const HRESULT calculated = calls.CalculateRaw(unused);
    if (FAILED(calculated)) {
        zb::LogFailedCoreCall(m_logger, __FILE_NAME__, __LINE__, "CalculateRaw", calls, calculated);
        if (IsCoreGone(calculated))
            return coreGone();
        Warn(IDS_ZBT_CALCULATE_ERROR);
        return false;
    }

    // The low 16 bits of the successful HRESULT are the number of meters: an answer of 3 reads
    // indices 0, 1 and 2, and S_OK reads none.
    const std::int32_t count = calculated & 0xFFFF;
    std::vector<MeterResult> results;
    results.reserve(static_cast<size_t>(count));
    // A meter whose reads fail is still kept, with the fallback values ReadResult wrote; only a
    // gone core drops them all.
    for (std::int32_t index = 0; index < count; ++index) {
        MeterResult result;
        if (ReadResult(calls, index, result) == Outcome::CoreGone)
            return coreGone();
        results.push_back(std::move(result));
    }
    // Results reach the project only after every meter was read, so a core lost midway leaves the
    // project cleared.
    project.m_meterResults = std::move(results);
    project.RememberCalculatedInput();
    return true;
}

// ClearCore, SetInput and GetResult share one pattern. Success answers Done, and any failure is
// logged with the call and a time-limit note. A gone core answers CoreGone without a box; any
// other failure shows a warning and answers Failed.
CSizingRun::Outcome CSizingRun::ClearCore(IZentrobalt_Core& core)
{
    Variant unused;
    const HRESULT hr = core.ClearResults(unused);
    if (SUCCEEDED(hr))
        return Outcome::Done;
    zb::LogFailedCoreCall(m_logger, __FILE_NAME__, __LINE__, "ClearResults", core, hr);
    if (IsCoreGone(hr))
        return Outcome::CoreGone;
    Warn(IDS_ZBT_CLEAR_ERROR);
    return Outcome::Failed;
}

CSizingRun::Outcome CSizingRun::SetInput(IZentrobalt_Core& core, zb::CoreInputId id, Variant value)
{
    const std::string name(zb::CoreInputName(id));
    const HRESULT hr = core.SetInputVariable(name, value);
    if (SUCCEEDED(hr))
        return Outcome::Done;
    zb::LogFailedCoreCall(m_logger, __FILE_NAME__, __LINE__, "SetInputVariable('" + name + "')", core, hr);
    if (IsCoreGone(hr))
        return Outcome::CoreGone;
    Warn(IDS_ZBT_SETINPUT_ERROR, name);
    return Outcome::Failed;
}

CSizingRun::Outcome CSizingRun::GetResult(IZentrobalt_Core& core, std::int32_t index, zb::CoreResultId which,
                                          Variant& value)
{
    const std::string name(zb::CoreResultName(which));
    // Cleared before each call so that the shared Variant does not carry the previous read's value
    // into this one.
    value.Clear();
    const HRESULT hr = core.GetResultVariable(index, name, value);
    if (SUCCEEDED(hr))
        return Outcome::Done;
    zb::LogFailedCoreCall(m_logger, __FILE_NAME__, __LINE__, "GetResultVariable('" + name + "')", core, hr);
    if (IsCoreGone(hr))
        return Outcome::CoreGone;
    Warn(IDS_ZBT_GETRESULT_ERROR, name);
    return Outcome::Failed;
}

CSizingRun::Outcome CSizingRun::ReadResult(IZentrobalt_Core& core, std::int32_t index, MeterResult& result)
{
    // Each value is read by its listed type; a value of another type is
    // coerced, and one that cannot be is a failed read like a failed call.
    using Result = zb::CoreResultId;
    Variant value;
    // Logs the type the core answered, shows the read warning and turns the read into Failed.
    const auto wrongType = [&](zb::CoreResultId which) {
        const std::string name(zb::CoreResultName(which));
        m_logger.Error("%s[%d] GetResultVariable('%s') answered type %u", __FILE_NAME__, __LINE__, name.c_str(),
                       static_cast<unsigned>(value.Type()));
        Warn(IDS_ZBT_GETRESULT_ERROR, name);
        return Outcome::Failed;
    };
    const auto read = [&](zb::CoreResultId which, VARTYPE type) {
        const Outcome outcome = GetResult(core, index, which, value);
        // Only a Done read is coerced; a failed coercion becomes Failed through wrongType, and any
        // other outcome passes on unchanged.
        return outcome == Outcome::Done && !Coerce(value, type) ? wrongType(which) : outcome;
    };
    const auto readDouble = [&](zb::CoreResultId which, double& field, double failure) {
        const Outcome outcome = read(which, VT_R8);
        // On Failed or CoreGone the field gets the fallback: 0.0 for the valid flows, DBL_MAX for
        // the two limits.
        field = outcome == Outcome::Done ? value.GetR8() : failure;
        return outcome;
    };
    const auto readGraph = [&](zb::CoreResultId which, CGraphPicture& graph) {
        const Outcome outcome = read(which, VT_BSTR);
        // A graph that fails to read keeps the picture the MeterResult already had.
        if (outcome == Outcome::Done)
            graph.FromString(value.GetBstr());
        return outcome;
    };
    const auto readTable = [&](zb::CoreResultId which, DataTable& table) {
        Outcome outcome = GetResult(core, index, which, value);
        if (outcome != Outcome::Done)
            return outcome;
        // Tables are not coerced: only an array of bytes is taken, and any other type counts as a
        // wrong type.
        if (value.Type() != (VT_ARRAY | VT_UI1))
            return wrongType(which);
        // A byte array without data leaves the table empty.
        if (const std::vector<std::uint8_t>* bytes = value.GetBytes()) {
            std::size_t size = bytes->size();
            table.Deserialize(bytes->data(), size);
        }
        return outcome;
    };

    // The steps run in this order. A Failed step leaves its fallback and the next one still runs.
    // CoreGone stops at once, leaving the result partly filled for Calculate to discard.
    const std::function<Outcome()> steps[] = {
        [&] {
            const Outcome outcome = read(Result::DeviceId, VT_BSTR);
            // A device name that cannot be read shows as the error text, and the database ID as 0.
            result.m_meter = outcome == Outcome::Done ? value.GetBstr() : m_texts.Text(IDS_ERROR);
            return outcome;
        },
        [&] {
            const Outcome outcome = read(Result::DeviceDbId, VT_I4);
            result.m_dbId = outcome == Outcome::Done ? value.GetI4() : 0;
            return outcome;
        },
        [&] { return readDouble(Result::MinValidFlow, result.m_minValidFlow, 0.0); },
        [&] { return readDouble(Result::MaxValidFlow, result.m_maxValidFlow, 0.0); },
        [&] { return readDouble(Result::ChokedFlowLimitValue, result.m_chokedFlowLimit, DBL_MAX); },
        [&] { return readDouble(Result::MaxVelocityLimitValue, result.m_maxVelocityLimit, DBL_MAX); },
        [&] { return readGraph(Result::ErrorGraphData, result.m_errorGraph); },
        [&] { return readGraph(Result::VelocityGraphData, result.m_velocityGraph); },
        [&] { return readGraph(Result::PressureDropGraphData, result.m_pressureDropGraph); },
        [&] { return readTable(Result::ErrorTable, result.m_errorTable); },
        [&] { return readTable(Result::VelocityTable, result.m_velocityTable); },
        [&] { return readTable(Result::PressureDropTable, result.m_pressureDropTable); },
    };
    for (const auto& step : steps) {
        if (step() == Outcome::CoreGone)
            return Outcome::CoreGone;
    }
    return Outcome::Done;
}
