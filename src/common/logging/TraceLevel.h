#pragma once
// Log levels: plain 32-bit numbers, so any value is a level. A line is written
// when its level is at or above the effective level of its logger.
#include <cstdint>

using TraceLevel = int32_t;

inline constexpr TraceLevel LEVEL_TRACE = 0;
inline constexpr TraceLevel LEVEL_DEBUG = 10;
inline constexpr TraceLevel LEVEL_INFO = 20;
inline constexpr TraceLevel LEVEL_WARN = 30;
inline constexpr TraceLevel LEVEL_ERROR = 40;
inline constexpr TraceLevel LEVEL_CRITICAL = 50;
// Pseudo levels: take the global level; write nothing.
inline constexpr TraceLevel LEVEL_PARENT = 9999999;
inline constexpr TraceLevel LEVEL_NONE = 9999998;
