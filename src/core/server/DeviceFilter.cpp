/*
 * Decides whether one device row suits the sizing request held in ApplicationData. Admits runs the
 * tests in a fixed order and stops at the first that fails, writing one trace line that names it.
 * A list input that is empty admits every device. The range tests allow a tiny relative slack, so
 * that a value pushed past a limit by unit conversion still passes, while a value or limit that is
 * not finite fails. Material names from the request become ids through the material table, in the
 * request's language.
 */
#include "core/server/DeviceFilter.h"

#include "common/logging/TraceLogger.h"
#include "core/server/PatternMatch.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cmath>

int32_t GetMaterialId(const std::vector<MaterialRecord>& materials, std::string_view name, std::string_view language,
                      bool exact)
{
    // The name is lower-cased once, each row's name once per row, and in pattern mode the
    // request's name is the pattern. The exact comparison uses both names as given, not
    // lower-cased.
    const std::string lowerName = zb::AsciiToLower(name);
    for (const MaterialRecord& row : materials) {
        if (row.Language != language)
            continue;
        const bool matches =
            exact ? row.MaterialName == name : zb::MatchesPattern(lowerName, zb::AsciiToLower(row.MaterialName));
        if (matches)
            return row.MaterialId;
    }
    // A language with no rows in the table also ends here with 0.
    return 0;
}

namespace zb {
namespace {

// A value that a unit's conversion brought a hair past a limit is at that
// limit: 350 degrees C typed as 1121.67 degrees R arrives as 350.0000000000001.
double ConversionSlack(double limit)
{
    constexpr double kConversionNoise = 1e-12;
    // The slack grows with the limit: 350 gives 3.5e-10, while any limit of magnitude 1 or less
    // gets 1e-12 absolute.
    return kConversionNoise * std::max(1.0, std::fabs(limit));
}

// The range tests fail for a value or limit that is not finite, so a NaN
// that slipped through never admits a device.
bool Below(double value, double limit)
{
    // Below is true when value < limit - slack, or when either one is not finite. For example, T =
    // 349.9999999999 against Temp_min 350 is not below, because the cut-off is 349.99999999965.
    return !(std::isfinite(value) && std::isfinite(limit) && value >= limit - ConversionSlack(limit));
}

bool Above(double value, double limit)
{
    return !(std::isfinite(value) && std::isfinite(limit) && value <= limit + ConversionSlack(limit));
}

bool AnyMatches(const std::vector<std::string>& patterns, std::string_view text)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [text](const std::string& pattern) { return MatchesPattern(pattern, text); });
}

}  // namespace

DeviceFilter::DeviceFilter(const ApplicationData& data, const std::vector<MaterialRecord>& materials,
                           TraceLogger& logger)
    : m_data(data), m_materials(materials), m_logger(logger)
{ }

bool DeviceFilter::MatchesModel(const std::string& name) const
{
    return m_data.DeviceFamily.empty() || AnyMatches(m_data.DeviceFamily, name);
}

bool DeviceFilter::MatchesMaterial(const DeviceRecord& device) const
{
    if (m_data.Materials.empty())
        return true;
    return std::any_of(m_data.Materials.begin(), m_data.Materials.end(), [&](const std::string& entry) {
        // A "*" entry admits any material once the list is non-empty. Every other entry is
        // resolved as a pattern to the first matching id, and that id is compared with the
        // device's.
        return entry == "*" || GetMaterialId(m_materials, entry, m_data.Language, false) == device.MaterialId;
    });
}

bool DeviceFilter::MatchesSize(const DeviceRecord& device) const
{
    return m_data.Sizes.empty() || AnyMatches(m_data.Sizes, device.PipeSize);
}

bool DeviceFilter::Admits(const DeviceRecord& device, const std::string& name)
{
    const char* text = name.c_str();
    // The name "n.a." marks a device the private label does not offer, as the trace line says, so
    // it is refused before any other test.
    if (name == "n.a.") {
        m_logger.Trace("%s[%d] device id [%d] is not applicable for private label '%s'", __FILE_NAME__, __LINE__,
                       device.DeviceId, m_data.PrivateLabel.c_str());
        return false;
    }
    // A MeterType of 0 in the request accepts every meter type.
    if (m_data.MeterType != 0 && device.MeterType != m_data.MeterType) {
        m_logger.Trace("%s[%d] [%s] Model of meter type [%d] does not match allowed meter type [%d]", __FILE_NAME__,
                       __LINE__, text, device.MeterType, m_data.MeterType);
        return false;
    }
    if (!MatchesModel(name)) {
        m_logger.Trace("%s[%d] [%s] Model does not match", __FILE_NAME__, __LINE__, text);
        return false;
    }
    if (!MatchesMaterial(device)) {
        m_logger.Trace("%s[%d] [%s] Material does not match", __FILE_NAME__, __LINE__, text);
        return false;
    }
    if (!MatchesSize(device)) {
        m_logger.Trace("%s[%d] [%s] Size does not match", __FILE_NAME__, __LINE__, text);
        return false;
    }
    // Temperature is tested at both ends, pressure only against its maximum, and Qmax against both
    // flow limits.
    if (Below(m_data.T, device.Temp_min)) {
        m_logger.Trace("%s[%d] [%s] Temperature too low (min=%f act=%f)", __FILE_NAME__, __LINE__, text,
                       device.Temp_min, m_data.T);
        return false;
    }
    if (Above(m_data.T, device.Temp_max)) {
        m_logger.Trace("%s[%d] [%s] Temperature too high (max=%f act=%f)", __FILE_NAME__, __LINE__, text,
                       device.Temp_max, m_data.T);
        return false;
    }
    if (Above(m_data.p, device.Press_max)) {
        m_logger.Trace("%s[%d] [%s] Pressure too high", __FILE_NAME__, __LINE__, text);
        return false;
    }
    if (Below(m_data.Qmax, device.Flow_min)) {
        m_logger.Trace("%s[%d] [%s] Flow too low", __FILE_NAME__, __LINE__, text);
        return false;
    }
    if (Above(m_data.Qmax, device.Flow_max)) {
        m_logger.Trace("%s[%d] [%s] Flow too high", __FILE_NAME__, __LINE__, text);
        return false;
    }
    return true;
}

}  // namespace zb
