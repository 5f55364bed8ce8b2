#pragma once
// Process-wide state of the core server. The counters and the loaded flag are
// tested and changed under g_coreLock; the two status methods read them
// without it, so they are atomics.
#include "common/devicedb/CDeviceDatabase.h"
#include "core/records/DatabaseData.h"

#include <atomic>
#include <cstdint>
#include <mutex>

extern std::atomic<int32_t> g_objectCount;  // live core objects
extern std::atomic<int32_t> g_lockCount;  // LockServer count
extern std::mutex g_coreLock;
extern std::atomic<int32_t> g_activeCalculations;  // CalculateRaw calls in progress
extern std::atomic<int32_t> g_updatesRunning;  // UpdateDatabase calls in progress
extern std::atomic<int32_t> g_dbLoaded;  // the last UpdateDatabase succeeded
extern CDeviceDatabase g_deviceDatabase;  // the process's connection to the device database
extern DatabaseData g_dbData;  // the loaded tables and module objects
