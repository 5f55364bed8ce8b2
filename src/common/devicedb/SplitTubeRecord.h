#pragma once
// One row of ZBT_DATA_SPLITTUBE.
#include <cstdint>

struct SplitTubeRecord {
    int32_t SplitTubeId = 0;
    double SplitterKs = 0.0;  // loss coefficient of the flow splitter
};
