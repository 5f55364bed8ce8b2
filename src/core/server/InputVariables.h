#pragma once
// The named inputs of the core object: each name is read as the type it
// expects, judged by its rule and stored in the object's ApplicationData.
#include "core/contract/CoreInputs.h"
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
    CoreInputState StateFor(const CoreInput& input) const;
    void LogRefusal(const CoreInput& input, const Variant& typed);
    void Store(CoreInputId id, const Variant& typed);
    std::vector<std::string>* ListOf(CoreInputId id) const;

    ApplicationData& m_data;
    const std::vector<LanguageRecord>& m_languages;
    TraceLogger& m_logger;
};

}  // namespace zb
