#include "core/server/InputVariables.h"

#include "common/logging/TraceLogger.h"
#include "core/server/ListInput.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zb {

struct InputVariables::Entry {
    std::string_view name;
    VARTYPE type;  // the type the value is read as
    HRESULT (*store)(InputVariables& self, const Variant& value);
};

namespace {

int32_t FlagOf(const Variant& value)
{
    return value.GetBool();  // VARIANT_BOOL sign-extended: true is -1
}

}  // namespace

const InputVariables::Entry* InputVariables::Find(std::string_view name)
{
    using Self = InputVariables;
    // In the order the names are tested.
    static const std::array<Entry, 30> kEntries{{
        {"IsLiquid", VT_BOOL,
         [](Self& s, const Variant& v) {
             s.m_data.IsLiquid = FlagOf(v);
             return S_OK;
         }},
        {"IsVolumeFlow", VT_BOOL,
         [](Self& s, const Variant& v) {
             s.m_data.IsVolumeFlow = FlagOf(v);
             return S_OK;
         }},
        {"IsStandardVolumeFlow", VT_BOOL,
         [](Self& s, const Variant& v) {
             s.m_data.IsStandardVolumeFlow = FlagOf(v);
             return S_OK;
         }},
        {"Qmax", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.Qmax = v.GetR8();
             return S_OK;
         }},
        {"QmaxTransformed", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.QmaxTransformed = v.GetR8();
             return S_OK;
         }},
        {"rho", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.rhoB = v.GetR8();
             s.m_data.rho = v.GetR8();
             s.m_logger.Trace("%s[%d] SetInputVariable rhoB=%f\n", __FILE_NAME__, __LINE__, s.m_data.rhoB);
             return S_OK;
         }},
        {"IsRhoStandard", VT_BOOL,
         [](Self& s, const Variant& v) {
             s.m_data.IsRhoStandard = FlagOf(v);
             return S_OK;
         }},
        {"eta", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.eta = v.GetR8();
             return S_OK;
         }},
        {"p", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.p = v.GetR8();
             return S_OK;
         }},
        {"T", VT_R8,
         [](Self& s, const Variant& v) {
             s.m_data.T = v.GetR8();
             return S_OK;
         }},
        {"RoSh", VT_R8, [](Self& s, const Variant& v) { return s.SetRoSh(v.GetR8()); }},
        {"MolecularWeight", VT_R8,
         [](Self& s, const Variant& v) { return s.SetNonZeroForGas(s.m_data.MolecularWeight, v.GetR8()); }},
        {"kappa", VT_R8, [](Self& s, const Variant& v) { return s.SetNonZero(s.m_data.kappa, v.GetR8()); }},
        {"QFactor", VT_R8, [](Self& s, const Variant& v) { return s.SetNonZero(s.m_data.QFactor, v.GetR8()); }},
        {"QUnitString", VT_BSTR,
         [](Self& s, const Variant& v) {
             s.m_data.QUnitString = v.GetBstr();
             return S_OK;
         }},
        {"DeviceFamily", VT_BSTR, [](Self& s, const Variant& v) { return s.AppendList(s.m_data.DeviceFamily, v); }},
        {"Materials", VT_BSTR, [](Self& s, const Variant& v) { return s.AppendList(s.m_data.Materials, v); }},
        {"Sizes", VT_BSTR, [](Self& s, const Variant& v) { return s.AppendList(s.m_data.Sizes, v); }},
        {"ImageWidth", VT_I4,
         [](Self& s, const Variant& v) {
             s.m_data.ImageWidth = v.GetI4();
             return S_OK;
         }},
        {"ImageHeight", VT_I4,
         [](Self& s, const Variant& v) {
             s.m_data.ImageHeight = v.GetI4();
             return S_OK;
         }},
        {"ImageType", VT_BSTR, [](Self& s, const Variant& v) { return s.SetImageType(v.GetBstr()); }},
        {"ImageDir", VT_BSTR, [](Self& s, const Variant& v) { return s.SetImageDir(v.GetBstr()); }},
        {"Language", VT_BSTR, [](Self& s, const Variant& v) { return s.SetLanguage(v.GetBstr()); }},
        {"ImageQuality", VT_I4, [](Self& s, const Variant& v) { return s.SetImageQuality(v.GetI4()); }},
        {"PressureDropFactor", VT_R8,
         [](Self& s, const Variant& v) { return s.SetPositive(s.m_data.PressureDropFactor, v.GetR8()); }},
        {"PressureDropUnitString", VT_BSTR,
         [](Self& s, const Variant& v) {
             s.m_data.PressureDropUnitString = v.GetBstr();
             return S_OK;
         }},
        {"VelocityFactor", VT_R8,
         [](Self& s, const Variant& v) { return s.SetPositive(s.m_data.VelocityFactor, v.GetR8()); }},
        {"VelocityUnitString", VT_BSTR,
         [](Self& s, const Variant& v) {
             s.m_data.VelocityUnitString = v.GetBstr();
             return S_OK;
         }},
        {"PrivateLabel", VT_BSTR,
         [](Self& s, const Variant& v) {
             s.m_data.PrivateLabel = v.GetBstr();
             return S_OK;
         }},
        {"MeterType", VT_I4,
         [](Self& s, const Variant& v) {
             s.m_data.MeterType = v.GetI4();
             return S_OK;
         }},
    }};
    const auto it =
        std::find_if(kEntries.begin(), kEntries.end(), [name](const Entry& entry) { return entry.name == name; });
    return it != kEntries.end() ? &*it : nullptr;
}

InputVariables::InputVariables(ApplicationData& data, const std::vector<LanguageRecord>& languages, TraceLogger& logger)
    : m_data(data), m_languages(languages), m_logger(logger)
{ }

HRESULT InputVariables::Set(std::string_view name, const Variant& value)
{
    const Entry* entry = Find(name);
    if (!entry)
        return E_FAIL;
    // The value is read as the variable's type; one that cannot be is refused.
    Variant typed;
    if (FAILED(value.ChangeType(entry->type, typed)))
        return E_FAIL;
    // A NaN or an infinity would pass every filter and size meters with
    // non-finite flows; it is refused and nothing is stored.
    if (entry->type == VT_R8 && !std::isfinite(typed.GetR8())) {
        m_logger.Error("%s[%d] %s is not a finite number", __FILE_NAME__, __LINE__, std::string(name).c_str());
        return E_INVALIDARG;
    }
    return entry->store(*this, typed);
}

HRESULT InputVariables::AppendList(std::vector<std::string>& list, const Variant& value)
{
    if (!AppendListInput(list, value.GetBstr())) {
        m_logger.Error("%s[%d] list input too long", __FILE_NAME__, __LINE__);
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT InputVariables::SetRoSh(double value)
{
    m_data.RoSh = value;
    if (m_data.IsLiquid == 0 && value == 0.0)
        return E_FAIL;
    if (value == 1.0)
        m_data.RoSh = 1.00001;  // keeps the isentropic formulas away from 1/(k-1)
    return S_OK;
}

HRESULT InputVariables::SetNonZeroForGas(double& field, double value)
{
    field = value;
    return (m_data.IsLiquid == 0 && value == 0.0) ? E_FAIL : S_OK;
}

HRESULT InputVariables::SetNonZero(double& field, double value)
{
    field = value;
    return value == 0.0 ? E_FAIL : S_OK;
}

HRESULT InputVariables::SetPositive(double& field, double value)
{
    field = value;
    return value <= 0.0 ? E_FAIL : S_OK;
}

HRESULT InputVariables::SetImageType(const std::string& value)
{
    if (value.size() != 3) {
        m_logger.Error("%s[%d] wrong imageType:%s", __FILE_NAME__, __LINE__, value.c_str());
        return E_INVALIDARG;
    }
    m_data.ImageType = value;
    return S_OK;
}

HRESULT InputVariables::SetImageDir(const std::string& value)
{
    m_data.ImageDir = value;
    // Image file names are appended to it; '/' is this platform's separator.
    if (!value.empty() && value.back() != '/')
        m_data.ImageDir += '/';
    return S_OK;
}

HRESULT InputVariables::SetLanguage(const std::string& value)
{
    const std::string language = AsciiToLower(value);
    const bool loaded = std::any_of(m_languages.begin(), m_languages.end(),
                                    [&](const LanguageRecord& row) { return row.LanguageId == language; });
    if (!loaded) {
        m_logger.Error("%s[%d] wrong language:%s", __FILE_NAME__, __LINE__, language.c_str());
        return E_INVALIDARG;
    }
    m_data.Language = language;
    return S_OK;
}

HRESULT InputVariables::SetImageQuality(int32_t value)
{
    if (value < 1 || value > 100) {
        m_logger.Error("%s[%d] wrong imageQuality:%d", __FILE_NAME__, __LINE__, value);
        return E_INVALIDARG;
    }
    m_data.ImageQuality = value;
    return S_OK;
}

}  // namespace zb
