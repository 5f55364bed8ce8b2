/*
 * Defines the process-wide state that CoreGlobals.h declares; every counter starts at zero and no
 * database is loaded.
 */
#include "core/server/CoreGlobals.h"

std::atomic<int32_t> g_objectCount{0};
std::atomic<int32_t> g_lockCount{0};
std::mutex g_coreLock;
std::atomic<int32_t> g_activeCalculations{0};
std::atomic<int32_t> g_updatesRunning{0};
std::atomic<int32_t> g_dbLoaded{0};
CDeviceDatabase g_deviceDatabase;
DatabaseData g_dbData;
