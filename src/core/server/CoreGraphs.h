#pragma once
// The graphs of one result as the core serves them: the picture's text form,
// or the rendered image as bytes or as a file in ImageDir whose path is
// answered. Built from the stored result table with the inputs in force.
#include "common/graph/CGraphPicture.h"
#include "core/records/ApplicationData.h"
#include "core/records/DeviceRecord.h"
#include "core/records/DeviceResult.h"
#include "platform/com/Variant.h"

#include <string>

class CDeviceDatabase;
class TraceLogger;

namespace zb {

class CoreGraphs {
public:
    // textSource: the captions' texts; none gives empty captions.
    CoreGraphs(const ApplicationData& data, const DeviceRecord& device, CDeviceDatabase* textSource,
               TraceLogger& logger);

    // The text form of the graph of that kind.
    std::string GetGraphData(int kind, const DeviceResult& result);

    // The graph rendered at ImageWidth x ImageHeight as ImageType: without
    // ImageDir the file bytes, else the path (and a zero byte) of the file
    // written there. value keeps what it held when no image or file can be made.
    void GetGraphImage(int kind, const DeviceResult& result, Variant& value);

    // ImageDir, a unique part, "_velocity", "_pressuredrop" or "_error", "." and ImageType.
    static std::string ImageFileName(const ApplicationData& data, int kind);

    // The captions' texts are remembered between requests; a database loaded
    // again may hold other texts.
    static void ForgetTexts();

private:
    CGraphPicture MakePicture(int kind, const DeviceResult& result);

    const ApplicationData& m_data;
    const DeviceRecord& m_device;
    CDeviceDatabase* m_textSource;
    TraceLogger& m_logger;
};

}  // namespace zb
