#pragma once
// The sizing run of the meters page without its widgets: sends the project's
// medium, maximum flow, meter type and velocity unit to the core, lets it
// calculate and keeps one MeterResult per meter in the project.
//
// Every core call that fails is logged and reported in a warning box, and the
// run goes on, except for these: a failing CalculateRaw ends the run without
// results, and a core whose process has gone ends it at once with one error
// box; the core object is then dropped, and the next run creates a new one.
#include "app/model/CProjectData.h"
#include "common/logging/TraceLogger.h"
#include "common/text/TextService.h"
#include "core/contract/CoreInputs.h"
#include "core/contract/CoreResultNames.h"
#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The size at which the core draws its graph images for a graph control of
// the given client size: at most 800 x 600, in the proportion 3:2.
ImageSize ImageSizeForGraph(std::int32_t width, std::int32_t height);

class CSizingRun {
public:
    // Makes a new core object with its database loaded; null on failure.
    using CoreFactory = std::function<HRESULT(zb::ComPtr<IZentrobalt_Core>&)>;

    // The texts give the messages and the language sent to the core; the
    // logger is the page's ("CPageMeters"); the factory is used when there
    // is no core object (CreateCoreObject by default).
    CSizingRun(zb::TextService texts, TraceLogger& logger, CoreFactory createCore = {});

    // One run. materials: the captions of the ticked material boxes in box
    // order; graphWidth and graphHeight: the graph control's client size. The
    // project's results are cleared first; true when results were read.
    bool Calculate(CProjectData& project, zb::ComPtr<IZentrobalt_Core>& core, const std::vector<std::string>& materials,
                   std::int32_t graphWidth, std::int32_t graphHeight);

private:
    enum class Outcome { Done, Failed, CoreGone };

    Outcome ClearCore(IZentrobalt_Core& core);
    Outcome SetInput(IZentrobalt_Core& core, zb::CoreInputId id, Variant value);
    Outcome ReadResult(IZentrobalt_Core& core, std::int32_t index, MeterResult& result);
    Outcome GetResult(IZentrobalt_Core& core, std::int32_t index, zb::CoreResultId which, Variant& value);

    void Warn(unsigned messageId, const std::string& name = {}) const;
    void ShowCoreNotInitialized() const;

    zb::TextService m_texts;
    TraceLogger& m_logger;
    CoreFactory m_createCore;
};
