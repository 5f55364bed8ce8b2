#pragma once
// The main program's one core object, created at start-up and released at
// exit, and the creation of a new one after the core process died.
#include "common/logging/TraceLogger.h"
#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/ComPtr.h"

extern zb::ComPtr<IZentrobalt_Core> g_IZbt;

// Starts the core server, creates a core object in it and has it load its
// device database (UpdateDatabase). On failure the pointer stays null, the
// failure is logged as at start-up and the failing HRESULT is answered.
HRESULT CreateCoreObject(zb::ComPtr<IZentrobalt_Core>& core, TraceLogger& logger);

// True for the answers of a call whose server process has gone or was ended
// (it hung or sent a garbled reply): every later call on that object fails alike.
bool IsCoreGone(HRESULT hr);
