/*
 * Turns a stored result table into a graph request, draws it, and serves the picture either as
 * text or as a rendered image. An image goes back as bytes, or is written to a uniquely named file
 * under ImageDir, and then its zero-terminated path is answered instead. The caption texts come
 * from the database and stay in one static GraphTexts, shared by all CoreGraphs objects, until
 * ForgetTexts clears it.
 */
#include "core/server/CoreGraphs.h"

#include "common/graph/CGraphRenderer.h"
#include "common/graph/GraphTexts.h"
#include "common/graph/SimpleGraph.h"
#include "common/logging/TraceLogger.h"
#include "core/server/FlowDivisor.h"
#include "core/server/PaintingApplication.h"
#include "platform/com/Guid.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/random.h>

namespace zb {
namespace {

const DataTable* TableOf(int kind, const DeviceResult& result)
{
    // Any other kind leaves the request without values.
    switch (kind) {
    case VELOCITY_GRAPH: return &result.VelocityTable;
    case PRESSUREDROP_GRAPH: return &result.PressureDropTable;
    case ERROR_GRAPH: return &result.ErrorTable;
    default: return nullptr;
    }
}

const char* FileSuffix(int kind)
{
    switch (kind) {
    case VELOCITY_GRAPH: return "_velocity";
    case PRESSUREDROP_GRAPH: return "_pressuredrop";
    case ERROR_GRAPH: return "_error";
    // An unknown kind adds no suffix, so its file name ends with the unique part.
    default: return "";
    }
}

// A random (version 4) GUID; false when the system has no random bytes to give.
bool CreateGuid(GUID& guid)
{
    uint8_t bytes[16];
    // All 16 bytes must come in one call; a short read counts as failure and sends UniquePart to
    // its fallback.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return false;
    // These two bytes get the version and variant bits; the other bits stay random.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    // The fields are filled most significant byte first, so the text that UniquePart prints
    // follows the byte order.
    guid.Data1 = static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::copy(bytes + 8, bytes + 16, guid.Data4);
    return true;
}

// 32 lower-case hexadecimal digits of a new GUID; else the millisecond tick
// count and a pseudo-random number.
std::string UniquePart()
{
    char text[64];
    GUID guid{};
    if (CreateGuid(guid)) {
        // 8 + 4 + 4 + 8 × 2 digits give the 32 hexadecimal characters.
        std::snprintf(text, sizeof text, "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                      guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                      guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    } else {
        const auto ticks =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        // For example 5234017_42: the tick count, an underscore and the value of std::rand.
        std::snprintf(text, sizeof text, "%d_%d", static_cast<int>(ticks.count()), std::rand());
    }
    return text;
}

// The core serves one call at a time, so one memory of texts serves them all.
GraphTexts& RememberedTexts()
{
    static GraphTexts texts;
    return texts;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // trunc replaces a file of the same name instead of appending to it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close, so a failed write or a failed final flush counts as failure too.
    if (file)
        return true;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // no half-written image stays behind
    return false;
}

}  // namespace

CoreGraphs::CoreGraphs(const ApplicationData& data, const DeviceRecord& device, CDeviceDatabase* textSource,
                       TraceLogger& logger)
    : m_data(data), m_device(device), m_textSource(textSource), m_logger(logger)
{ }

CGraphPicture CoreGraphs::MakePicture(int kind, const DeviceResult& result)
{
    // The painting application is made on first use, so it exists before the graph is drawn.
    EnsurePaintingApplication();
    GraphRequest request;
    request.type = kind;
    request.mode = 0;
    request.values = TableOf(kind, result);
    request.database = m_textSource;
    request.rememberedTexts = &RememberedTexts();
    request.flowUnit = m_data.QUnitString;
    request.velocityUnit = m_data.VelocityUnitString;
    request.pressureDropUnit = m_data.PressureDropUnitString;
    request.titleArgument = m_device.GetDisplayName(m_data.PrivateLabel);
    request.language = m_data.Language;
    request.chokedFlowLimit = result.ChokedFlowLimitValue;
    request.velocityLimit = result.MaxVelocityLimitValue;
    request.operatingFlow = m_data.Qmax;
    request.flowDivisor = FlowDivisor(m_data);
    request.isLiquid = m_data.IsLiquid;

    SimpleGraph graph;
    graph.MakeGraph(request);
    return graph.Draw();
}

std::string CoreGraphs::GetGraphData(int kind, const DeviceResult& result)
{
    return MakePicture(kind, result).ToString();
}

void CoreGraphs::GetGraphImage(int kind, const DeviceResult& result, Variant& value)
{
    std::vector<uint8_t> bytes;
    if (!CGraphRenderer().RenderImage(bytes, m_data.ImageWidth, m_data.ImageHeight, m_data.ImageType,
                                      m_data.ImageQuality, MakePicture(kind, result)) ||
        bytes.empty()) {
        m_logger.Error("%s[%d] no graph data created", __FILE_NAME__, __LINE__);
        return;
    }
    // Without ImageDir nothing is written, and the caller gets the rendered bytes themselves.
    if (m_data.ImageDir.empty()) {
        value = Variant::Bytes(std::move(bytes));
        return;
    }
    const std::string path = ImageFileName(m_data, kind);
    // The type is the file's extension; it must not lead out of ImageDir.
    const bool typeFits = m_data.ImageType.find_first_of(std::string("/\0", 2)) == std::string::npos;
    // A refused type and a failed write share one log line; value keeps what it held.
    if (!typeFits || !WriteFile(path, bytes)) {
        m_logger.Error("%s[%d] Cannot write imagefile: %s", __FILE_NAME__, __LINE__, path.c_str());
        return;
    }
    // The path goes back as bytes with a closing zero, for example /tmp/zb/ followed by 32 digits,
    // _velocity.png and then 0.
    std::vector<uint8_t> pathBytes(path.begin(), path.end());
    pathBytes.push_back(0);
    value = Variant::Bytes(std::move(pathBytes));
}

void CoreGraphs::ForgetTexts()
{
    RememberedTexts().Forget();
}

std::string CoreGraphs::ImageFileName(const ApplicationData& data, int kind)
{
    // No separator is added, so ImageDir is a plain prefix: "/tmp/zb/" needs its own slash at the
    // end to name a file inside that folder.
    return data.ImageDir + UniquePart() + FileSuffix(kind) + "." + data.ImageType;
}

}  // namespace zb
