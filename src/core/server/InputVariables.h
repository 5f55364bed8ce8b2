#pragma once
// The named inputs of the core object: each name is read as the type it
// expects, checked and stored in the object's ApplicationData.
#include "core/records/ApplicationData.h"
#include "core/records/LanguageRecord.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

#include <string_view>
#include <vector>

class TraceLogger;

namespace zb {

class InputVariables {
public:
    // `languages` are the loaded languages that "Language" must be one of.
    InputVariables(ApplicationData& data, const std::vector<LanguageRecord>& languages, TraceLogger& logger);

    // S_OK when stored; E_FAIL for an unknown name, a value that cannot be read
    // as the variable's type (nothing stored) or a rejected number (which stays
    // stored); E_INVALIDARG for a number that is not finite, a rejected text or
    // quality, or a list that would grow too long (none of them stored).
    HRESULT Set(std::string_view name, const Variant& value);

private:
    struct Entry;
    static const Entry* Find(std::string_view name);

    HRESULT SetRoSh(double value);
    HRESULT SetNonZeroForGas(double& field, double value);
    HRESULT SetNonZero(double& field, double value);
    HRESULT SetPositive(double& field, double value);
    HRESULT SetImageType(const std::string& value);
    HRESULT SetImageDir(const std::string& value);
    HRESULT SetLanguage(const std::string& value);
    HRESULT SetImageQuality(int32_t value);
    HRESULT AppendList(std::vector<std::string>& list, const Variant& value);

    ApplicationData& m_data;
    const std::vector<LanguageRecord>& m_languages;
    TraceLogger& m_logger;
};

}  // namespace zb
