#pragma once
// The maximum flow: a value with its unit, its flow type and, for a volume
// flow, the conditions its volume refers to.
#include <cstdint>

#include "physical/UnitValue.h"

inline constexpr int32_t FLOWTYPE_MASS = 1;
inline constexpr int32_t FLOWTYPE_VOLUME = 2;

// Reference codes of a volume (and of a density): standard or operating conditions.
inline constexpr int32_t REFERENCE_STANDARD = 1;
inline constexpr int32_t REFERENCE_OPERATING = 2;

struct FlowValue : UnitValue {
    int32_t flowtype = 0;  // 1 mass, 2 volume
    int32_t volumereference = 0;  // 1 standard, 2 operating conditions

    void Reset();
    FlowValue& CopyFrom(const FlowValue& source);
    bool IsEqual(const FlowValue& other) const;
};
